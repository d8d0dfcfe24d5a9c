#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context, made
// current on the calling thread. Offscreen windows (screenshots, render
// tests) use SDL's "offscreen" video driver, which needs no display.
#include <chrono>
#include <memory>
#include <string>

struct SDL_Window;

namespace zapper {

struct SdlLibrary;

struct WindowOptions {
    int width = 540;  // pixels
    int height = 960;
    bool fullscreen = false;
    bool resizable = true;
    // Draw without showing anything: SDL's offscreen driver unless
    // SDL_VIDEODRIVER names another.
    bool offscreen = false;
    bool vsync = true;
    // An OpenGL ES 3.0 context instead, as phones and browsers have: for
    // checking that the renderer keeps within it.
    bool es = false;
};

class Window {
  public:
    // Null, with one line saying why in `error`, when SDL2 cannot be loaded
    // (SdlLibrary.h), or there is no display or no OpenGL 3.3.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    // Loads SDL2 for the windows to come, as Open does first; false with
    // the library, the loader's reason and the package to install in `error`.
    static bool LoadSdl(std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    // The drawable area in pixels, and the window in points.
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    const std::string& rendererName() const { return renderer_; }

    void Present();
    // Clears to `r, g, b` and presents: what the window shows while the
    // world loads, rather than whatever the driver left in it.
    void PresentClear(float r, float g, float b);
    // When the window first presented a frame (steady clock), or zero.
    std::chrono::steady_clock::time_point firstPresent() const { return firstPresent_; }

  private:
    Window() = default;
    const SdlLibrary* sdl_ = nullptr;  // loaded before any window opens
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    std::string renderer_;
    std::chrono::steady_clock::time_point firstPresent_{};
};

}  // namespace zapper

#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context, made
// current on the calling thread. Offscreen windows (screenshots, render
// tests) use SDL's "offscreen" video driver, which needs no display.
#include <memory>
#include <string>

struct SDL_Window;

namespace zapper {

struct WindowOptions {
    int width = 540;  // pixels
    int height = 960;
    bool fullscreen = false;
    bool resizable = true;
    // Draw without showing anything: SDL's offscreen driver unless
    // SDL_VIDEODRIVER names another.
    bool offscreen = false;
    bool vsync = true;
};

class Window {
  public:
    // Null, with one line saying why in `error`, when there is no display
    // or no OpenGL 3.3.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    // The drawable area in pixels, and the window in points.
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    bool vsync() const { return vsync_; }
    const std::string& rendererName() const { return renderer_; }

    void Present();

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool vsync_ = false;
    std::string renderer_;
};

}  // namespace zapper

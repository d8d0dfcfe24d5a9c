/*
 * Opens an SDL window with an OpenGL context, shows its frames and tears it down again. Opening
 * runs in a fixed order: load SDL, set hints, start video, set the context attributes, create the
 * window, create the context, then ask the driver what it gave. Later steps rely on the earlier
 * ones, and a failure returns null with the reason in the error string. Later SDL calls go through
 * the function table kept in the window.
 */
#include "app/Window.h"

#include "app/SdlLibrary.h"
#include "platform/render/GlApi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zapper {

namespace {
// SDL falls back to its offscreen driver when no display answers, which
// would give a window nobody sees; a player's window needs a real one.
bool HeadlessDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}
}  // namespace

bool Window::LoadSdl(std::string& error) {
    std::string loadError;
    // The qualified name reaches the free function, which this member of the same name hides;
    // unqualified, the call would find the member.
    if (zapper::LoadSdl(&loadError)) return true;
    error = "no SDL2: " + loadError + "; install the package " + kSdlPackageName;
    return false;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string& error) {
    if (!LoadSdl(error)) return nullptr;
    const SdlLibrary* lib = zapper::LoadSdl();  // loaded now, kept for the process
    const SdlLibrary& sdl = *lib;
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // Has to come before the video subsystem starts, since that is when SDL picks its driver; an
    // empty SDL_VIDEODRIVER counts as unset.
    if (o.offscreen && !(chosen && *chosen)) sdl.SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches arrive as fingers; no mouse events are made up from them or
    // the other way round (SdlInput drops the rest).
    sdl.SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    sdl.SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (sdl.SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display (") + sdl.SDL_GetError() + ")";
        return nullptr;
    }
    const char* driver = sdl.SDL_GetCurrentVideoDriver();
    // A headless driver is refused only when SDL_VIDEODRIVER named none; if it did, opening goes
    // on and the warning near the end is printed.
    if (!o.offscreen && HeadlessDriver(driver) && !(chosen && *chosen)) {
        error = "no display (SDL found only its \"" + std::string(driver) + "\" video driver)";
        sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // WebGL2, which is OpenGL ES 3.0.
    const bool es = true;
#else
    const bool es = o.es;
#endif
    // SDL reads these attributes when it creates the window and the context, so setting them later
    // would not change this one.
    sdl.SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    sdl.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    sdl.SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl.SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (o.offscreen) flags |= SDL_WINDOW_HIDDEN;
    std::unique_ptr<Window> w(new Window());
    w->sdl_ = lib;
    w->window_ = sdl.SDL_CreateWindow("Zapper", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      o.width, o.height, flags);
    if (!w->window_) {
        error = std::string("no window (") + sdl.SDL_GetError() + ")";
        sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context_ = sdl.SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string(es ? "no OpenGL ES 3.0 context (" : "no OpenGL 3.3 core context (") +
                sdl.SDL_GetError() + ")";
        return nullptr;  // the destructor closes the window
    }
#ifndef __EMSCRIPTEN__
    // The version is ten times the major number plus the minor: 3.2 gives 32, which is below 33
    // and is refused as "3.2". An ES request also turns down a desktop context, whatever its
    // version.
    if (es ? epoxy_gl_version() < 30 || epoxy_is_desktop_gl() : epoxy_gl_version() < 33) {
        error = std::string(es ? "no OpenGL ES 3.0" : "no OpenGL 3.3") + " (the driver offers " +
                std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + ")";
        return nullptr;
    }
#endif
    if (const GLubyte* r = glGetString(GL_RENDERER))
        w->renderer_ = reinterpret_cast<const char*>(r);
    // Adaptive vsync first, then plain; without either the front end paces alone.
    const bool vsync =
        o.vsync && (sdl.SDL_GL_SetSwapInterval(-1) == 0 || sdl.SDL_GL_SetSwapInterval(1) == 0);
    if (!vsync) sdl.SDL_GL_SetSwapInterval(0);
    // Asked for by name: the game plays, but a player would see nothing.
    if (!o.offscreen && HeadlessDriver(driver))
        std::fprintf(stderr,
                     "zapper: warning: SDL_VIDEODRIVER=%s draws the window off screen; nothing "
                     "will be shown\n",
                     driver);
    return w;
}

Window::~Window() {
    // The context goes while its window still exists; it is null when Open could not create it.
    if (context_) sdl_->SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) sdl_->SDL_DestroyWindow(window_);
    sdl_->SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::DrawableSize(int& width, int& height) const {
    sdl_->SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::WindowSize(int& width, int& height) const {
    sdl_->SDL_GetWindowSize(window_, &width, &height);
}

void Window::Present() {
    sdl_->SDL_GL_SwapWindow(window_);
    // A zero time point means nothing was presented yet, so only the first swap is recorded.
    if (firstPresent_ == std::chrono::steady_clock::time_point{})
        firstPresent_ = std::chrono::steady_clock::now();
}

void Window::PresentClear(float r, float g, float b) {
    int w = 0, h = 0;
    DrawableSize(w, h);
    glViewport(0, 0, w, h);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Counts as a first presentation too, so firstPresent_ can mark this plain colour rather than
    // a game frame.
    Present();
}

}  // namespace zapper

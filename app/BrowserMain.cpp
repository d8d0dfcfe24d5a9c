#include "app/BrowserMain.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>

#include "app/FrontEnd.h"
#include "platform/core/StateHash.h"
#include "platform/render/Screen.h"
#include "platform/save/SaveWriter.h"
#include "platform/services/Analytics.h"

namespace zapper {

namespace {

struct Browser {
    std::unique_ptr<FrontEnd> game;
    double lastMs = 0;
    bool hidden = false;
    // Set by the page (?fixed): every frame is 1/60 s, as in a headless run,
    // so a test can hold the page to the native build's state hash.
    bool fixedStep = false;
    int held = 0;  // frames the page asked to run while fixed-step runs are held
    bool holding = false;
};
Browser g_browser;

// A hidden tab gets no animation frames; when it comes back, the first frame
// must not swallow the whole absence as one step, and the sound stops while
// nobody listens.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    g_browser.hidden = e->hidden;
    if (e->hidden) {
        EM_ASM({
            for (var id in AL.contexts) AL.contexts[id].audioCtx.suspend();
        });
    } else {
        g_browser.lastMs = emscripten_get_now();
        EM_ASM({
            for (var id in AL.contexts) AL.contexts[id].audioCtx.resume();
        });
    }
    return EM_FALSE;
}

void Frame(void*) {
    Browser& b = g_browser;
    if (b.hidden || !b.game) return;
    if (b.holding) {
        if (b.held == 0) return;
        --b.held;
    }
    double now = emscripten_get_now();
    double seconds = (now - b.lastMs) / 1000.0;
    b.lastMs = now;
    if (b.fixedStep) seconds = 1.0 / 60.0;
    // A long stall (a debugger, a slow first frame) plays as one short frame.
    if (seconds > 0.1) seconds = 0.1;
    if (seconds <= 0) seconds = 1.0 / 60.0;
    b.game->Step(seconds);
    // For the page's figures: when the first frame was drawn, and what each
    // frame cost (the page collects them when it asks, see web/browser-test.mjs).
    double took = emscripten_get_now() - now;
    EM_ASM(
        {
            if (Module.zapperFirstFrameMs == undefined)
                Module.zapperFirstFrameMs = performance.now();
            if (Module.zapperFrameTimes) Module.zapperFrameTimes.push($0);
        },
        took);
}

}  // namespace

int RunBrowser(const Options& options) {
    std::string error;
    g_browser.fixedStep = EM_ASM_INT({ return Module.zapperFixedStep ? 1 : 0; });
    g_browser.holding = EM_ASM_INT({ return Module.zapperHold ? 1 : 0; });
    // Each save and analytics event reaches IndexedDB as soon as it is written (the page's
    // zapperSync copies the data folder there).
    auto sync = [] {
        EM_ASM({
            if (Module.zapperSync) Module.zapperSync();
        });
    };
    SaveWriter::SetAfterWrite([sync](const std::filesystem::path&) { sync(); });
    Analytics::SetAfterWrite(sync);
    g_browser.game = FrontEnd::Start(options, FrontEnd::Mode::Window, error);
    if (!g_browser.game) {
        std::fprintf(stderr, "zapper: cannot start: %s\n", error.c_str());
        EM_ASM({
            if (Module.zapperFailed) Module.zapperFailed();
        });
        return 1;
    }
    // Browsers keep sound off until the page is touched: the page calls this
    // on the first tap or click, inside the gesture.
    EM_ASM({
        Module.zapperUnlockAudio = function() {
            for (var id in AL.contexts) AL.contexts[id].audioCtx.resume();
        };
    });
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    g_browser.lastMs = emscripten_get_now();
    EM_ASM({
        if (Module.zapperStarted) Module.zapperStarted();
    });
    // 0: one frame per animation frame; no simulated infinite loop, so main
    // returns and the game object stays alive in g_browser.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
    return 0;
}

}  // namespace zapper

// Called by the page and the browser test.
extern "C" {
// Runs `frames` more frames when the page holds its frames (?hold).
EMSCRIPTEN_KEEPALIVE void zapper_run_frames(int frames) {
    zapper::g_browser.held += frames;
}
EMSCRIPTEN_KEEPALIVE int zapper_frames() {
    return zapper::g_browser.game ? zapper::g_browser.game->frames() : -1;
}
// The page's safe-area insets (CSS env(safe-area-inset-*) times
// devicePixelRatio), in canvas pixels: left, top, right, bottom. The page
// calls it at start and whenever the viewport changes.
EMSCRIPTEN_KEEPALIVE void zapper_set_safe_area(int left, int top, int right, int bottom) {
    zapper::Screen::SetSafeAreaInsets({left, top, right, bottom});
}
// The state hash as 16 hex digits, as `zapper --headless --state-hash` prints it.
EMSCRIPTEN_KEEPALIVE const char* zapper_state_hash() {
    static char text[17];
    if (!zapper::g_browser.game) return "";
    std::snprintf(text, sizeof text, "%016" PRIx64,
                  zapper::HashWorldState(zapper::g_browser.game->world()));
    return text;
}
}

#else

namespace zapper {
int RunBrowser(const Options&) {
    return 1;  // the desktop has its window front end instead
}
}  // namespace zapper

#endif

#include "app/BrowserMain.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>

#include "app/FrontEnd.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateHash.h"
#include "platform/core/World.h"
#include "platform/render/RenderScale.h"
#include "platform/render/Renderer.h"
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
        EM_ASM(
            {
                if (Module.zapperFailed) Module.zapperFailed(UTF8ToString($0));
            },
            error.c_str());
        return 1;
    }
    // Browsers keep sound off until the page is touched: the page calls this
    // on every tap or click, inside the gesture, until the answer is that the
    // sound runs. A resume the browser does not allow yet stays pending, so
    // the answer comes when every resume has ended or after half a second.
    EM_ASM({
        Module.zapperUnlockAudio = function() {
            var contexts =
                Object.keys(AL.contexts).map(function(id) { return AL.contexts[id].audioCtx; });
            var resumed = contexts.map(function(c) { return c.resume().catch(function(){}); });
            var waited = new Promise(function(done) { setTimeout(done, 500); });
            return Promise.race([ Promise.all(resumed), waited ]).then(function() {
                return contexts.length > 0 &&
                       contexts.every(function(c) { return c.state == 'running'; });
            });
        };
    });
    // On a dense screen the 3D scene may go down to one pixel per CSS pixel
    // (a third of the width at pixel ratio 3), no coarser than a plain
    // screen at full scale: a phone fills nine times the pixels otherwise.
    RenderScale& scale = g_browser.game->renderer().renderScale();
    if (scale.automatic()) {
        RenderScale::Limits limits = scale.limits();
        const float perCssPixel = float(1.0 / emscripten_get_device_pixel_ratio());
        limits.min = std::clamp(perCssPixel, RenderScale::kSmallest, limits.min);
        scale.SetAutomatic(limits);
    }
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
// 1 while an object of that name is active in the running scene (the
// browser test asks for the internet-required panel, "Internet").
EMSCRIPTEN_KEEPALIVE int zapper_object_active(const char* name) {
    if (!zapper::g_browser.game) return 0;
    const zapper::GameObject* object = zapper::g_browser.game->world().FindByName(name);
    return object && object->activeInHierarchy() ? 1 : 0;
}
// The 3D scene's share of the screen's width and height just now.
EMSCRIPTEN_KEEPALIVE float zapper_render_scale() {
    return zapper::g_browser.game ? zapper::g_browser.game->renderer().renderScale().value() : 0;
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

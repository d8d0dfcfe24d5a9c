#pragma once
// The browser front end: the window front end (FrontEnd.h) driven by the
// page's animation frames through emscripten_set_main_loop.
#include "app/CommandLine.h"

namespace zapper {

// Starts the game on the page's canvas and returns at once; the browser
// calls a frame per animation frame from then on. Built only for the browser.
int RunBrowser(const Options& options);

}  // namespace zapper

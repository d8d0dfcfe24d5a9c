#pragma once
#include "app/CommandLine.h"

namespace zapper {

// Plays `options.frames` frames without a window, printing the log to
// standard output. Returns the process exit status.
int RunHeadless(const Options& options);

}  // namespace zapper

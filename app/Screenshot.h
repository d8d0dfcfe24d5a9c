#pragma once
// `zapper --screenshot FILE.png`: plays `frames` fixed frames (1/60 s, or
// --frame-time) of the first scene offscreen, at --size, and writes the last
// one as a PNG. Needs no display: SDL's offscreen driver with Mesa's
// software renderer is enough. Exit status 0 written, 1 no OpenGL or the
// scene or the file failed (one line says which).
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace zapper {

int RunScreenshot(const Options& options);

// RGBA rows from the top; false, with the reason in `error`, when the file
// cannot be written.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<unsigned char>& rgba, std::string& error);

}  // namespace zapper

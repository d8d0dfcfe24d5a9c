// The window build started offscreen on "Level 1" at the phone's 540 × 960
// (or another size),
// and the picture it draws read back, for the tests that look at what it
// draws. Header only: the programs that draw include it, and the others link
// nothing of the front end for it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/FrontEnd.h"
#include "platform/core/Math.h"

namespace zapper::testing {

// Fails the test (with the front end's reason) when the game cannot start;
// call it under ASSERT_NO_FATAL_FAILURE or check `game` after it.
inline void StartLevelOneOffscreen(std::unique_ptr<FrontEnd>& game, int width = 540,
                                   int height = 960) {
    Options o;
    o.scene = "Level 1";
    o.width = width;
    o.height = height;
    std::string error;
    game = FrontEnd::Start(o, FrontEnd::Mode::Offscreen, error);
    ASSERT_NE(game, nullptr) << error;
}

struct Rgb {
    int r, g, b;
};

// The last frame drawn, as the front end reads it back (rows bottom-up).
class Picture {
  public:
    void Take(FrontEnd& game) { game.ReadPixels(width, height, rgba); }
    // x, y in pixels from the bottom-left (as the camera projects them);
    // spots off the picture read its nearest edge.
    Rgb At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const unsigned char* p = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb At(Vector3 screen) const { return At(int(screen.x), int(screen.y)); }

    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

}  // namespace zapper::testing

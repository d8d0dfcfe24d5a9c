// The window build started offscreen on "Level 1" at the phone's 540 × 960,
// for the tests that look at what it draws. Header only: the programs that
// draw include it, and the others link nothing of the front end for it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/FrontEnd.h"

namespace zapper::testing {

// Fails the test (with the front end's reason) when the game cannot start;
// call it under ASSERT_NO_FATAL_FAILURE or check `game` after it.
inline void StartLevelOneOffscreen(std::unique_ptr<FrontEnd>& game) {
    Options o;
    o.scene = "Level 1";
    o.width = 540;
    o.height = 960;
    std::string error;
    game = FrontEnd::Start(o, FrontEnd::Mode::Offscreen, error);
    ASSERT_NE(game, nullptr) << error;
}

}  // namespace zapper::testing

// The play area on every surface shape, and the safe area inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/render/Screen.h"

namespace zapper {
namespace {

class ScreenTest : public ::testing::Test {
  protected:
    ~ScreenTest() override {
        Screen::SetSafeAreaInsets({});
        Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }
};

TEST_F(ScreenTest, PortraitSurfacesAreThePlayAreaAndWiderOnesCentreAThreeByFourStrip) {
    struct Case {
        int w, h, playWidth, left;
    } cases[] = {
        {540, 960, 540, 0},   {1170, 2532, 1170, 0}, {768, 1024, 768, 0},  // 3:4 exactly
        {600, 600, 450, 75},  {960, 540, 405, 277},  {1920, 1080, 810, 555},
        {844, 390, 293, 275}, {0, 0, 1, 0},  // nothing is taken as one pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetSurface(c.w, c.h);
        EXPECT_EQ(Screen::width(), c.playWidth);
        EXPECT_EQ(Screen::height(), std::max(c.h, 1));
        EXPECT_EQ(Screen::surfaceWidth(), std::max(c.w, 1));
        EXPECT_EQ(Screen::playAreaLeft(), c.left);
    }
}

TEST_F(ScreenTest, TheSafeAreaIsThePlayAreaLessTheInsetsThatReachIt) {
    // A notch and a home bar on a phone: top and bottom come off.
    Screen::SetSurface(1170, 2532);
    Screen::SetSafeAreaInsets({0, 141, 0, 102});
    Screen::PixelRect s = Screen::safeArea();
    EXPECT_FLOAT_EQ(s.x, 0);
    EXPECT_FLOAT_EQ(s.y, 102);
    EXPECT_FLOAT_EQ(s.width, 1170);
    EXPECT_FLOAT_EQ(s.height, 2532 - 141 - 102);
    // Held sideways, the notch's side lies beside the centred play area.
    Screen::SetSurface(844, 390);
    Screen::SetSafeAreaInsets({47, 0, 47, 21});
    s = Screen::safeArea();
    EXPECT_FLOAT_EQ(s.x, 0);
    EXPECT_FLOAT_EQ(s.width, 293);
    EXPECT_FLOAT_EQ(s.y, 21);
    // On a portrait surface side insets come off the play area itself, and
    // negative insets count as none.
    Screen::SetSurface(540, 960);
    Screen::SetSafeAreaInsets({30, -5, 20, 0});
    s = Screen::safeArea();
    EXPECT_FLOAT_EQ(s.x, 30);
    EXPECT_FLOAT_EQ(s.width, 540 - 30 - 20);
    EXPECT_FLOAT_EQ(s.height, 960);
    // Insets larger than the screen leave at least a pixel.
    Screen::SetSafeAreaInsets({0, 2000, 0, 2000});
    EXPECT_GE(Screen::safeArea().height, 1);
}

}  // namespace
}  // namespace zapper

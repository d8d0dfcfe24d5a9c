// Canvas scaling to the screen, and rectangles from anchors, pivots, sizes,
// positions and scales.
#include "UITestSupport.h"

namespace zapper::testing {
namespace {

struct ScaleCase {
    int width, height;
    float match;
    float scale;   // pixels per canvas unit
    Vector2 size;  // canvas units
};

class CanvasScaling : public UITest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaling, ScaleAndSizeFollowTheScreen) {
    const ScaleCase& c = GetParam();
    Screen::SetResolution(c.width, c.height);
    Canvas& canvas = MakeCanvas();
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas.size().x, c.size.x, 0.05f);
    EXPECT_NEAR(canvas.size().y, c.size.y, 0.05f);
    // The canvas object's rectangle is the canvas, pivoted at its centre.
    Rect r = canvas.GetComponent<RectTransform>()->rect();
    EXPECT_NEAR(r.width, c.size.x, 0.05f);
    EXPECT_NEAR(r.x, -c.size.x / 2, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(ThreeWindows, CanvasScaling,
                         ::testing::Values(
                             // The reference screen itself.
                             ScaleCase{1080, 1920, 0, 1, {1080, 1920}},
                             // Smaller phone, same shape: same canvas whatever the match.
                             ScaleCase{720, 1280, 0, 2.0f / 3, {1080, 1920}},
                             ScaleCase{720, 1280, 1, 2.0f / 3, {1080, 1920}},
                             // A taller phone: matching the width keeps 1080 units across and
                             // gains height; matching the height keeps 1920 and loses width.
                             ScaleCase{1080, 2400, 0, 1, {1080, 2400}},
                             ScaleCase{1080, 2400, 1, 1.25f, {864, 1920}},
                             // A landscape desktop window, blended half way in log space:
                             // sqrt((1280/1080) × (720/1920)).
                             ScaleCase{1280, 720, 0.5f, 0.66667f, {1920, 1080}}));

TEST_F(UITest, AnchorsPivotsAndSizesPlaceElements) {
    Canvas& canvas = MakeCanvas();
    GameObject& root = canvas.gameObject();
    Vector2 corners[4];

    // Centred anchors: the local position is the offset from the centre.
    auto& centred = Element(root, "centred", {200, 100}, {100, -50});
    centred.GetScreenCorners(corners);
    EXPECT_EQ(corners[0], Vector2(540, 860));  // lower-left: 540 + 100 - 100, 960 - 50 - 50
    EXPECT_EQ(corners[2], Vector2(740, 960));  // upper-right

    // Anchored to the top-right corner with the pivot there too: it stays in
    // the corner whatever the canvas size.
    auto& corner = Element(root, "corner", {100, 80}, {-10, -10}, {1, 1}, {1, 1}, {1, 1});
    corner.GetScreenCorners(corners);
    EXPECT_EQ(corners[2], Vector2(1070, 1910));
    EXPECT_EQ(corners[0], Vector2(970, 1830));

    // Stretched across the bottom half, inset by 20 on each side.
    auto& band = Element(root, "band", {-40, -40}, {}, {0, 0}, {1, 0.5f});
    Rect r = band.rect();
    EXPECT_FLOAT_EQ(r.width, 1040);
    EXPECT_FLOAT_EQ(r.height, 920);
    band.GetScreenCorners(corners);
    EXPECT_EQ(corners[0], Vector2(20, 20));
    EXPECT_EQ(corners[2], Vector2(1060, 940));

    // A child of the band, at its left edge, pivoted on its left: scaling the
    // band by 2 about its centre doubles the child's distance from it.
    auto& child =
        Element(band.gameObject(), "child", {100, 100}, {}, {0, 0.5f}, {0, 0.5f}, {0, 0.5f});
    child.GetScreenCorners(corners);
    EXPECT_EQ(corners[0], Vector2(20, 430));
    band.transform().SetLocalScale({2, 2, 1});
    child.GetScreenCorners(corners);
    EXPECT_EQ(corners[0], Vector2(540 - 1040, 480 - 100));

    // The same layout on a half-size screen lands at half the pixels.
    Screen::SetResolution(540, 960);
    centred.GetScreenCorners(corners);
    EXPECT_EQ(corners[0], Vector2(270, 430));
    corner.GetScreenCorners(corners);
    EXPECT_EQ(corners[2], Vector2(535, 955));
}

TEST_F(UITest, AnElementWithoutARectTransformFillsItsParent) {
    Canvas& canvas = MakeCanvas();
    GameObject& panel = world.CreateObject("panel");
    panel.transform().SetParent(&canvas.transform(), false);
    panel.transform().SetLocalPosition({0, 100, 0});
    auto& inside = Element(panel, "inside", {10, 10}, {0, 0}, {0, 0}, {0, 0});
    Vector2 corners[4];
    inside.GetScreenCorners(corners);
    EXPECT_EQ(corners[0], Vector2(-5, 95));
}

TEST_F(UITest, RotationTurnsAnElementAboutItsPivot) {
    Canvas& canvas = MakeCanvas();
    auto& bar = Element(canvas.gameObject(), "bar", {200, 20});
    bar.transform().SetLocalEulerAngles({0, 0, 90});
    Vector2 corners[4];
    bar.GetScreenCorners(corners);
    // Counter-clockwise by 90: the lower-left corner (-100, -10) goes to (10, -100).
    EXPECT_NEAR(corners[0].x, 550, 1e-3);
    EXPECT_NEAR(corners[0].y, 860, 1e-3);
}

}  // namespace
}  // namespace zapper::testing

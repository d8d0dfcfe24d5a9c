// What the canvas appends to the screen draw list: images with their fills,
// canvas-group alpha, drawing order, and tweens acting on elements.
#include "UITestSupport.h"

#include <cmath>

#include "platform/tween/Tween.h"

namespace zapper::testing {
namespace {

class DrawTest : public UITest {
  protected:
    DrawTest() { canvas = &MakeCanvas(); }
    GameObject& root() { return canvas->gameObject(); }

    // The screen-space bounds of everything drawn this frame.
    void Bounds(Vector2& lo, Vector2& hi) {
        // Starts inverted so that the first vertex replaces both corners. With nothing drawn, lo
        // stays above hi, so a comparison with real bounds fails.
        lo = {1e9f, 1e9f};
        hi = {-1e9f, -1e9f};
        for (const Vertex2D& v : drawn().vertices) {
            lo = {std::fmin(lo.x, v.position.x), std::fmin(lo.y, v.position.y)};
            hi = {std::fmax(hi.x, v.position.x), std::fmax(hi.y, v.position.y)};
        }
    }
    // Area covered by the triangles drawn this frame, in square pixels.
    float Area() {
        float area = 0;
        const auto& vs = drawn().vertices;
        const auto& is = drawn().indices;
        // Writing the bound as i + 2 < size avoids the unsigned wrap that size - 2 would give on
        // an empty list.
        for (size_t i = 0; i + 2 < is.size(); i += 3) {
            Vector2 a = vs[is[i]].position, b = vs[is[i + 1]].position, c = vs[is[i + 2]].position;
            // Half the cross product of two edges. The absolute value makes the winding
            // irrelevant; overlapping triangles would be counted twice.
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }

    Canvas* canvas = nullptr;
};

TEST_F(DrawTest, AnImageIsAQuadOverItsRectangleInItsColour) {
    Color red{1, 0, 0, 1};
    Image& image = ImageOn(Element(root(), "image", {200, 100}, {100, 0}), red);
    auto texture = Texture::Create("face", 2, 2);
    image.sprite = texture;
    Frame();
    ASSERT_EQ(drawn().commands.size(), 1u);
    EXPECT_EQ(drawn().commands[0].texture, texture.get());
    // Two triangles of three indices make up the quad.
    EXPECT_EQ(drawn().commands[0].indexCount, 6u);
    Vector2 lo, hi;
    Bounds(lo, hi);
    EXPECT_EQ(lo, Vector2(540, 910));
    EXPECT_EQ(hi, Vector2(740, 1010));
    EXPECT_EQ(drawn().vertices[0].color, red);
    // The lower-left corner shows the texture's bottom row.
    EXPECT_EQ(drawn().vertices[0].uv, Vector2(0, 1));
}

TEST_F(DrawTest, FillAmountsAreClampedAndCutTheImage) {
    Image& image = ImageOn(Element(root(), "bar", {400, 100}));
    image.fillMethod = FillMethod::Horizontal;
    image.SetFillAmount(1.7f);
    EXPECT_EQ(image.fillAmount(), 1);
    image.SetFillAmount(-0.2f);
    EXPECT_EQ(image.fillAmount(), 0);
    // NaN fails ordinary comparisons, so a plain min/max clamp could let it through; it has to end
    // up as 0, which then draws no vertices.
    image.SetFillAmount(NAN);
    EXPECT_EQ(image.fillAmount(), 0);
    Frame();
    EXPECT_TRUE(drawn().vertices.empty());

    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Vector2 lo, hi;  // screen bounds of what is drawn
    };
    // The full image spans x 340 to 740 and y 910 to 1010. A quarter of its 400 width is 100
    // pixels, kept at the left for origin 0 (340 to 440) and at the right for origin 1 (640 to
    // 740). Vertical fills keep the bottom half for origin 0 and the top half for origin 1, split
    // at y = 960. With no fill method the amount is ignored.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {340, 910}, {440, 1010}},
        {FillMethod::Horizontal, 1, 0.25f, {640, 910}, {740, 1010}},
        {FillMethod::Vertical, 0, 0.5f, {340, 910}, {740, 960}},
        {FillMethod::Vertical, 1, 0.5f, {340, 960}, {740, 1010}},
        {FillMethod::None, 0, 0.5f, {340, 910}, {740, 1010}},
    };
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.SetFillAmount(c.amount);
        Frame();
        Vector2 lo, hi;
        Bounds(lo, hi);
        EXPECT_EQ(lo, c.lo) << int(c.method) << " origin " << c.origin;
        EXPECT_EQ(hi, c.hi) << int(c.method) << " origin " << c.origin;
    }
    // The drawn part shows the matching part of the texture.
    image.fillMethod = FillMethod::Horizontal;
    image.fillOrigin = 0;
    image.SetFillAmount(0.25f);
    Frame();
    // The texture must be cut along with the quad, not squeezed into it: a quarter fill ends at u
    // = 0.25, where a squeezed one would still reach 1.
    float maxU = 0;
    for (const Vertex2D& v : drawn().vertices) maxU = std::fmax(maxU, v.uv.x);
    EXPECT_FLOAT_EQ(maxU, 0.25f);
}

// The dial is 200 × 100, or 20000 square pixels, centred on (540, 960). A quarter fill should
// therefore cover 5000, and its bounds should meet the centre at one corner.
TEST_F(DrawTest, RadialFillsCoverTheirShareOfTheRectangle) {
    Image& image = ImageOn(Element(root(), "dial", {200, 100}));
    image.fillMethod = FillMethod::Radial360;
    for (float amount : {0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        image.SetFillAmount(amount);
        Frame();
        // Not a share of the area in general (the corners are farther), but
        // exact at the quarters, where the cuts meet the edges' middles.
        if (amount == 0.25f || amount == 0.5f || amount == 1.0f)
            EXPECT_NEAR(Area(), 20000 * amount, 1) << amount;
        else
            EXPECT_GT(Area(), 0) << amount;
    }
    // From the bottom, clockwise: a quarter is the lower-left quarter.
    image.SetFillAmount(0.25f);
    Frame();
    Vector2 lo, hi;
    Bounds(lo, hi);
    EXPECT_EQ(lo, Vector2(440, 910));
    EXPECT_EQ(hi, Vector2(540, 960));
    // Counter-clockwise from the top: the upper-left quarter.
    image.fillOrigin = 2;
    image.fillClockwise = false;
    Frame();
    Bounds(lo, hi);
    EXPECT_EQ(lo, Vector2(440, 960));
    EXPECT_EQ(hi, Vector2(540, 1010));
}

TEST_F(DrawTest, CanvasGroupAlphaMultipliesEveryGraphicBelow) {
    auto& panel = Element(root(), "panel", {600, 600});
    auto& outer = panel.gameObject().AddComponent<CanvasGroup>();
    outer.SetAlpha(0.5f);
    auto& inside = Element(panel.gameObject(), "inside", {100, 100});
    inside.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    // The child gets its image before the panel does, yet the panel's vertices are expected first:
    // drawing order follows the hierarchy, not the order in which components were added.
    ImageOn(inside, {1, 1, 1, 0.8f});
    ImageOn(panel, {1, 1, 1, 1});
    Frame();
    ASSERT_EQ(drawn().vertices.size(), 8u);
    EXPECT_FLOAT_EQ(drawn().vertices[0].color.a, 0.5f);          // the panel, drawn first
    // Nested groups multiply: 0.5 × 0.5 = 0.25, and the image's own 0.8 brings the result to 0.2.
    EXPECT_FLOAT_EQ(drawn().vertices[4].color.a, 0.8f * 0.25f);  // its child on top

    outer.SetAlpha(2);  // clamped
    EXPECT_EQ(outer.alpha(), 1);
    outer.SetAlpha(0);  // nothing visible is drawn
    Frame();
    EXPECT_TRUE(drawn().vertices.empty());
}

TEST_F(DrawTest, AButtonTintsItsImageByItsState) {
    auto& rt = Element(root(), "button", {100, 100});
    ImageOn(rt, {1, 0.5f, 1, 1});
    auto& button = rt.gameObject().AddComponent<UIButton>();
    button.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button.disabledColor = {1, 1, 1, 0.5f};
    Frame();
    EXPECT_EQ(drawn().vertices[0].color, Color(1, 0.5f, 1, 1));
    // The pointer is moved in a frame of its own, so it already rests over the button when the
    // press arrives.
    input().QueueMouseMove({540, 960});
    Frame();
    input().QueueMouseDown();
    Frame();
    // The tint multiplies the image's colour by channel: (1, 0.5, 1) × 0.5 = (0.5, 0.25, 0.5). The
    // colour returns in full after the release, so the tint must not be written into the colour it
    // is applied to.
    EXPECT_EQ(drawn().vertices[0].color, Color(0.5f, 0.25f, 0.5f, 1));
    input().QueueMouseUp();
    Frame();
    EXPECT_EQ(drawn().vertices[0].color, Color(1, 0.5f, 1, 1));
    button.interactable = false;
    Frame();
    EXPECT_EQ(drawn().vertices[0].color, Color(1, 0.5f, 1, 0.5f));
}

TEST_F(DrawTest, ParentsDrawBeforeChildrenAndInactiveObjectsNotAtAll) {
    auto& a = Element(root(), "a", {10, 10});
    ImageOn(a, {1, 0, 0, 1});
    ImageOn(Element(a.gameObject(), "a child", {10, 10}), {0, 1, 0, 1});
    auto& b = Element(root(), "b", {10, 10});
    ImageOn(b, {0, 0, 1, 1});
    Frame();
    // Four vertices to an image, in depth-first order: 0 to 3 are a, 4 to 7 its child, 8 to 11 its
    // sibling b.
    ASSERT_EQ(drawn().vertices.size(), 12u);
    EXPECT_EQ(drawn().vertices[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(drawn().vertices[4].color, Color(0, 1, 0, 1));
    EXPECT_EQ(drawn().vertices[8].color, Color(0, 0, 1, 1));
    a.gameObject().SetActive(false);
    Frame();
    // Only b's quad is left, because deactivating a also takes out the child, which is itself
    // still set active.
    ASSERT_EQ(drawn().vertices.size(), 4u);
    EXPECT_EQ(drawn().vertices[0].color, Color(0, 0, 1, 1));
}

TEST_F(DrawTest, TweensMoveScaleAndFadeElements) {
    auto& rt = Element(root(), "button", {100, 100}, {0, 1000});
    Image& image = ImageOn(rt);
    // Alpha tweens start from the current value, so this one runs from 0 up to 0.5. The object has
    // no canvas group, and the fade goes to the image's colour.
    image.color.a = 0;
    Ref<GameObject> button(rt.gameObject());
    Tween::MoveLocalY(button, 200, 0.5f);
    Tween::Scale(button, {2, 2, 1}, 0.5f);
    Tween::Alpha(button, 0.5f, 0.5f);

    // A panel with a canvas group and no graphic of its own: the group fades.
    auto& panel = Element(root(), "panel", {10, 10}, {300, 0});
    auto& group = panel.gameObject().AddComponent<CanvasGroup>();
    ImageOn(Element(panel.gameObject(), "inside", {10, 10}));
    Tween::Alpha(Ref<GameObject>(panel.gameObject()), 0.25f, 0.5f);

    // Must cover at least the 0.5 s of the tweens, since the checks below expect end values.
    world.RunFrames(40);
    Vector2 corners[4];
    rt.GetScreenCorners(corners);
    // The scale of 2 about the centre turns the 100-unit square into 200, so its lower-left corner
    // lies 100 left of and 100 below the centre at (540, 1160).
    EXPECT_EQ(corners[0], Vector2(540 - 100, 960 + 200 - 100));
    EXPECT_FLOAT_EQ(image.color.a, 0.5f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.25f);
    ASSERT_EQ(drawn().vertices.size(), 8u);
    // Vertex 4 opens the second quad, the panel's child, whose alpha comes from the faded group
    // above it.
    EXPECT_FLOAT_EQ(drawn().vertices[4].color.a, 0.25f);
}

}  // namespace
}  // namespace zapper::testing

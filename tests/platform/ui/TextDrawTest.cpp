// Texts on the canvas: glyph quads from the font's atlas, placed in the
// element's rectangle on the screen, in the text's colour and the groups' alpha.
#include "UITestSupport.h"

#include <cmath>

#include "platform/render/FontTexture.h"

namespace zapper::testing {
namespace {

class TextDrawTest : public UITest {
  protected:
    void SetUp() override { ASSERT_NE(Font::Default(), nullptr); }
    Text& TextOn(RectTransform& rt, const std::string& s) {
        Text& t = rt.gameObject().AddComponent<Text>();
        t.text = s;
        return t;
    }
};

TEST_F(TextDrawTest, AnAlignedTextDrawsItsGlyphsInsideItsRectangle) {
    Canvas& canvas = MakeCanvas();
    Screen::SetResolution(540, 960);  // half scale: 60 canvas units are 30 pixels
    auto& rt = Element(canvas.gameObject(), "processTxt", {400, 200}, {0, 300});
    Text& text = TextOn(rt, "66%");
    text.fontSize = 60;
    text.alignment = TextAnchor::UpperLeft;
    text.color = {1, 0.5f, 0, 1};
    Frame();
    ASSERT_EQ(drawn().commands.size(), 1u);
    EXPECT_EQ(drawn().commands[0].texture, FontTexture(*Font::Default()).get());
    EXPECT_EQ(drawn().commands[0].indexCount, 3u * 6);
    // The rectangle on the screen: x 170..370, y 580..680.
    float left = 1e9f, top = -1e9f, height = 0;
    for (const Vertex2D& v : drawn().vertices) {
        left = std::fmin(left, v.position.x);
        top = std::fmax(top, v.position.y);
        EXPECT_GE(v.position.x, 170);
        EXPECT_LE(v.position.x, 370);
        EXPECT_GE(v.position.y, 580);
        EXPECT_LE(v.position.y, 680);
        EXPECT_EQ(v.color, text.color);
    }
    EXPECT_NEAR(left, 170, 4);
    EXPECT_NEAR(top, 680, 8);
    for (size_t i = 0; i + 2 < drawn().vertices.size(); i += 4)
        height =
            std::fmax(height, drawn().vertices[i + 2].position.y - drawn().vertices[i].position.y);
    EXPECT_NEAR(height, 30 * 0.73f, 3);  // the digits' height, about 0.73 em
}

TEST_F(TextDrawTest, ADisabledOrEmptyTextDrawsNothingAndGroupsFadeIt) {
    Canvas& canvas = MakeCanvas();
    auto& rt = Element(canvas.gameObject(), "label", {400, 100});
    Text& text = TextOn(rt, "");
    Frame();
    EXPECT_TRUE(drawn().vertices.empty());
    text.text = "Retry";
    text.SetEnabled(false);
    Frame();
    EXPECT_TRUE(drawn().vertices.empty());
    text.SetEnabled(true);
    rt.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Frame();
    ASSERT_EQ(drawn().vertices.size(), 5u * 4);
    EXPECT_FLOAT_EQ(drawn().vertices[0].color.a, 0.5f);
    // The widest line, unwrapped.
    text.text = "Retry\nRetry again\nok";
    EXPECT_FLOAT_EQ(text.preferredWidth(), Font::Default()->LineWidth("Retry again", 36));
}

}  // namespace
}  // namespace zapper::testing

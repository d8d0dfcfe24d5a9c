// The game's font: found on the system, baked into one atlas, and text laid
// out in a box with alignment, wrapping and line breaks.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/render/FontTexture.h"
#include "platform/text/Font.h"
#include "platform/text/FontSearch.h"

namespace zapper::testing {
namespace {

class FontTest : public ::testing::Test {
  protected:
    FontTest() : font(Font::Default()) {}
    void SetUp() override {
        ASSERT_NE(font, nullptr) << "DejaVu Sans (fonts-dejavu-core) is needed";
    }

    // Bounds of the quads laid out.
    static void Bounds(const std::vector<GlyphQuad>& qs, Vector2& lo, Vector2& hi) {
        lo = {1e9f, 1e9f};
        hi = {-1e9f, -1e9f};
        for (const GlyphQuad& q : qs) {
            lo = {std::fmin(lo.x, q.min.x), std::fmin(lo.y, q.min.y)};
            hi = {std::fmax(hi.x, q.max.x), std::fmax(hi.y, q.max.y)};
        }
    }
    std::vector<GlyphQuad> Lay(std::string_view text, TextLayoutParams p) {
        std::vector<GlyphQuad> out;
        font->Layout(text, p, out);
        return out;
    }
    FontRef font;
};

TEST_F(FontTest, TheAtlasTextureIsWhiteWithTheCoverageInAlpha) {
    const GlyphAtlas& atlas = font->atlas();
    EXPECT_GE(atlas.width, 256);
    ASSERT_EQ(atlas.coverage.size(), size_t(atlas.width) * size_t(atlas.height));
    const TextureRef& texture = FontTexture(*font);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->pixels.size(), atlas.coverage.size() * 4);
    int covered = 0, coloured = 0, wrongAlpha = 0;
    for (size_t i = 0; i < atlas.coverage.size(); ++i) {
        const uint8_t* p = &texture->pixels[i * 4];
        if (p[0] != 255 || p[1] != 255 || p[2] != 255) ++coloured;
        if (p[3] != atlas.coverage[i]) ++wrongAlpha;
        if (atlas.coverage[i] > 0) ++covered;
    }
    EXPECT_EQ(coloured, 0);
    EXPECT_EQ(wrongAlpha, 0);
    EXPECT_GT(covered, 1000);
    // One font and one texture for the whole process; another font, its own.
    EXPECT_EQ(Font::Default(), font);
    EXPECT_EQ(FontTexture(*font), texture);
    FontRef again;
    for (const std::string& place : DefaultFontPlaces())
        if (!again && std::ifstream(place)) again = Font::Load(place);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(FontTexture(*again), texture);
}

TEST_F(FontTest, MetricsScaleWithTheSize) {
    EXPECT_NEAR(font->LineHeight(72), 2 * font->LineHeight(36), 1e-3);
    // DejaVu Sans: about 1.16 em from baseline to baseline.
    EXPECT_NEAR(font->LineHeight(100) / 100, 1.164f, 0.01f);
    float one = font->LineWidth("Retry", 40);
    EXPECT_GT(one, 40);
    EXPECT_NEAR(font->LineWidth("Retry", 80), 2 * one, 1e-3);
    EXPECT_FLOAT_EQ(font->LineWidth("Retry\nand more", 40), one);  // the first line only
    EXPECT_EQ(font->LineWidth("", 40), 0);
}

TEST_F(FontTest, AlignmentPlacesTheTextInItsBox) {
    TextLayoutParams p;
    p.fontSize = 50;
    p.boxSize = {600, 300};
    struct Case {
        TextAnchor anchor;
        int column;  // -1 left, 0 centre, 1 right
        int row;     // 1 upper, 0 middle, -1 lower
    };
    const Case cases[] = {{TextAnchor::UpperLeft, -1, 1},  {TextAnchor::MiddleCenter, 0, 0},
                          {TextAnchor::LowerRight, 1, -1}, {TextAnchor::UpperCenter, 0, 1},
                          {TextAnchor::MiddleLeft, -1, 0}, {TextAnchor::LowerLeft, -1, -1}};
    for (const Case& c : cases) {
        p.alignment = c.anchor;
        auto qs = Lay("Hello", p);
        ASSERT_EQ(qs.size(), 5u);
        Vector2 lo, hi;
        Bounds(qs, lo, hi);
        const float slack = 8;  // side bearings and the ascent above capitals
        if (c.column < 0) {
            EXPECT_NEAR(lo.x, -300, slack) << int(c.anchor);
        }
        if (c.column == 0) {
            EXPECT_NEAR(lo.x + hi.x, 0, slack) << int(c.anchor);
        }
        if (c.column > 0) {
            EXPECT_NEAR(hi.x, 300, slack) << int(c.anchor);
        }
        if (c.row > 0) {
            EXPECT_NEAR(hi.y, 150, 15) << int(c.anchor);
        }
        if (c.row == 0) {
            EXPECT_NEAR(lo.y + hi.y, 0, 20) << int(c.anchor);
        }
        if (c.row < 0) {
            EXPECT_NEAR(lo.y, -150, 15) << int(c.anchor);
        }
        EXPECT_LT(hi.y, 150 + 1) << int(c.anchor);
        EXPECT_GT(lo.y, -150 - 1) << int(c.anchor);
    }
}

TEST_F(FontTest, LinesBreakAtNewlinesAndWrapAtSpaces) {
    TextLayoutParams p;
    p.fontSize = 40;
    p.alignment = TextAnchor::UpperLeft;
    float lineHeight = font->LineHeight(40);
    auto rows = [&](const std::vector<GlyphQuad>& qs) {
        // Distinct baselines, from the glyphs' tops.
        std::vector<float> tops;
        for (const GlyphQuad& q : qs) {
            bool seen = false;
            for (float t : tops) seen = seen || std::fabs(t - q.max.y) < lineHeight * 0.5f;
            if (!seen) tops.push_back(q.max.y);
        }
        return tops.size();
    };
    p.boxSize = {2000, 1000};
    EXPECT_EQ(rows(Lay("one two three", p)), 1u);
    EXPECT_EQ(rows(Lay("one\ntwo\nthree", p)), 3u);

    // Wrapping at the box's width: every line fits, no word is split.
    float width = font->LineWidth("one two", 40) + 1;
    p.boxSize = {width, 1000};
    auto qs = Lay("one two three four", p);
    EXPECT_EQ(qs.size(), 15u);  // the spaces draw nothing
    EXPECT_EQ(rows(qs), 3u);    // "one two" / "three" / "four"
    Vector2 lo, hi;
    Bounds(qs, lo, hi);
    EXPECT_LE(hi.x, -width / 2 + width + 1);
    p.wrap = false;
    EXPECT_EQ(rows(Lay("one two three four", p)), 1u);

    // A word longer than the line breaks where it must.
    p.wrap = true;
    p.boxSize = {font->LineWidth("abc", 40) + 1, 1000};
    qs = Lay("abcdefgh", p);
    EXPECT_EQ(qs.size(), 8u);
    EXPECT_EQ(rows(qs), 3u);

    // Line spacing stretches the distance between lines.
    p.boxSize = {2000, 1000};
    p.lineSpacing = 2;
    qs = Lay("A\nA", p);
    ASSERT_EQ(qs.size(), 2u);
    EXPECT_NEAR(qs[0].max.y - qs[1].max.y, 2 * lineHeight, 1e-3);
}

TEST_F(FontTest, OddTextDrawsWhatItCan) {
    TextLayoutParams p;
    p.boxSize = {1000, 200};
    EXPECT_TRUE(Lay("", p).empty());
    EXPECT_TRUE(Lay("   ", p).empty());
    // Invalid UTF-8 draws as the replacement character, one per bad byte.
    EXPECT_EQ(Lay("a\xff"
                  "b",
                  p)
                  .size(),
              3u);
    EXPECT_EQ(Lay("\xe2\x82", p).size(), 2u);  // a cut sequence
    // Latin-1 letters, and a character the atlas lacks (drawn as nothing).
    EXPECT_EQ(Lay("\xc3\xa9t\xc3\xa9", p).size(), 3u);  // "été"
    EXPECT_EQ(Lay("a\xe4\xb8\xad"
                  "b",
                  p)
                  .size(),
              2u);  // CJK: not in the font's atlas
    // Texture coordinates stay inside the atlas.
    for (const GlyphQuad& q : Lay("Level 12: 66%", p)) {
        EXPECT_GE(q.uvMin.x, 0);
        EXPECT_LE(q.uvMax.x, 1);
        EXPECT_LT(q.uvMin.y, q.uvMax.y);
    }
    p.fontSize = 0;
    EXPECT_TRUE(Lay("nothing at size 0", p).empty());
}

TEST_F(FontTest, LayoutAppendsAndAllocatesNothingOnceItHasRoom) {
    TextLayoutParams p;
    p.boxSize = {1000, 200};
    std::vector<GlyphQuad> out;
    out.reserve(64);
    const GlyphQuad* before = out.data();
    font->Layout("ab", p, out);
    font->Layout("cd", p, out);
    EXPECT_EQ(out.size(), 4u);
    EXPECT_EQ(out.data(), before);
}

TEST(FontLoad, AMissingOrBrokenFileIsNamedInTheError) {
    CapturingLogSink log;
    EXPECT_EQ(Font::Load("/nonexistent/Font.ttf"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/Font.ttf"));
    EXPECT_EQ(Font::Load(ZAPPER_TEST_DATA_DIR "/../CMakeLists.txt"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a TrueType font"));
}

TEST(FontLoad, AFontFoundNowhereNamesEveryPlaceLookedIn) {
    CapturingLogSink log;
    EXPECT_EQ(LoadFirstFont({"/nowhere/a.ttf", "/nowhere/b.ttf"}, "DejaVu Sans"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error, "DejaVu Sans not found"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nowhere/a.ttf, /nowhere/b.ttf"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "fonts-dejavu-core"));
    // The first place that holds a font wins; the Debian place is among the defaults.
    auto places = DefaultFontPlaces();
    bool debian = false;
    for (const auto& p : places)
        debian = debian || p == "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    EXPECT_TRUE(debian);
    places.insert(places.begin(), "/nowhere/a.ttf");
    EXPECT_NE(LoadFirstFont(places, "DejaVu Sans"), nullptr);
}

}  // namespace
}  // namespace zapper::testing

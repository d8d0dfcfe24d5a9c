// The pictures are painted once per process and copied into each world; the
// copies must match a fresh painting and stay each world's own. A world
// nobody draws gets them unpainted.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Assets.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Texture.h"
#include "ui/UiPictures.h"

namespace zapper {
namespace {

TEST(UiPictures, EachWorldGetsItsOwnCopyOfThePaintedPicture) {
    const char* names[] = {UiPictures::kWinBanner, UiPictures::kLevelMarkers[3],
                           UiPictures::kBossIcons[1], UiPictures::kSquare};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> painted;
        {
            World first;
            TextureRef t = Assets::Of(first).Find<Texture>(name);
            ASSERT_NE(t, nullptr);
            ASSERT_GT(t->width, 0);
            painted = t->pixels;
            // Scribble over the first world's copy: the next world must not see it.
            for (int y = 0; y < t->height; ++y)
                for (int x = 0; x < t->width; ++x) t->SetPixel(x, y, Color(1, 0, 1));
        }
        World second;
        TextureRef again = Assets::Of(second).Find<Texture>(name);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->name, name);
        EXPECT_TRUE(again->pixels == painted);
    }
}

// A world nobody draws gets the pictures by name and without pixels: its
// start paints nothing.
TEST(UiPictures, AWorldNobodyDrawsGetsThemUnpainted) {
    for (bool drawn : {false, true}) {
        World world;
        DrawList2D::Of(world).wanted = drawn;
        TextureRef t = Assets::Of(world).Find<Texture>(UiPictures::kPanel);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->name, UiPictures::kPanel);
        EXPECT_EQ(t->pixels.empty(), !drawn);
        EXPECT_EQ(t->width, drawn ? 256 : 0);
    }
}

}  // namespace
}  // namespace zapper

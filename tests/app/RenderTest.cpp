// The window build's picture of "Level 1", offscreen (SDL's offscreen video
// driver; Mesa's software renderer is enough). Thresholds are loose: any
// conforming OpenGL 3.3 driver passes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/FrontEnd.h"
#include "app/Screenshot.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace zapper {
namespace {

struct Rgb {
    int r, g, b;
};

int Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class Picture {
  public:
    void Take(FrontEnd& game) { game.ReadPixels(width, height, rgba); }
    // x, y in pixels from the bottom-left (as the camera projects them).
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

class LevelOnePicture : public ::testing::Test {
  protected:
    void SetUp() override {
        Options o;
        o.scene = "Level 1";
        o.width = 540;
        o.height = 960;
        std::string error;
        game = FrontEnd::Start(o, FrontEnd::Mode::Offscreen, error);
        ASSERT_NE(game, nullptr) << error;
        for (int i = 0; i < 30; ++i) game->Step(1.0 / 60.0);
        picture.Take(*game);
        camera = Camera::main();
        ASSERT_NE(camera, nullptr);
    }
    // A still frame: nothing moves with no time passing.
    void Redraw() {
        game->Step(0, false);
        picture.Take(*game);
    }

    std::unique_ptr<FrontEnd> game;
    Picture picture;
    Camera* camera = nullptr;
};

TEST_F(LevelOnePicture, ShowsTheRoomsRobotsAgainstFloorAndSky) {
    EXPECT_EQ(picture.width, 540);
    EXPECT_EQ(picture.height, 960);
    Rgb sky = picture.At(picture.width / 2, picture.height - 5);
    Rgb floor = picture.At(camera->WorldToScreenPoint({0, 0, -3}));
    EXPECT_GT(Distance(sky, floor), 60) << "the floor does not stand out from the sky";
    World& world = game->world();
    for (const char* name : {"Robot 1-1", "Robot 1-2"}) {
        SCOPED_TRACE(name);
        GameObject* robot = world.FindByName(name);
        ASSERT_NE(robot, nullptr);
        Vector3 at = camera->WorldToScreenPoint(robot->transform().position());
        ASSERT_GT(at.z, 0) << "behind the camera";
        ASSERT_TRUE(at.x >= 0 && at.x < 540 && at.y >= 0 && at.y < 960) << at.x << ", " << at.y;
        Rgb seen = picture.At(at);
        EXPECT_GT(Distance(seen, sky), 60);
        EXPECT_GT(Distance(seen, floor), 60);
        // Without the robot the same pixel shows what is behind it.
        robot->SetActive(false);
        Redraw();
        EXPECT_GT(Distance(picture.At(at), seen), 30);
        robot->SetActive(true);
        Redraw();
    }
}

TEST_F(LevelOnePicture, DrawsTheRemoteAtTheBottom) {
    GameObject* remote = game->world().FindByName("Remote");
    ASSERT_NE(remote, nullptr);
    Vector3 at = camera->WorldToScreenPoint(remote->transform().position());
    EXPECT_LT(at.y, picture.height / 3.0f);
    Picture with = picture;
    remote->SetActive(false);
    Redraw();
    // Count what changed in the bottom third and in the top half.
    int bottom = 0, top = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; x += 2) {
            bool changed = Distance(with.At(x, y), picture.At(x, y)) > 30;
            if (changed && y < picture.height / 3) ++bottom;
            if (changed && y > picture.height / 2) ++top;
        }
    const int third = picture.width / 2 * picture.height / 3;
    EXPECT_GT(bottom, third / 20) << "the remote covers little of the bottom third";
    EXPECT_LT(top, bottom / 10);
}

TEST_F(LevelOnePicture, CountsDrawCallsAndUploadsOnlyOnce) {
    Redraw();
    const RenderStats& s = game->renderer().stats();
    EXPECT_GT(s.drawCalls, 10);
    EXPECT_GT(s.trianglesDrawn, 100);
    EXPECT_EQ(s.uploads, 0) << "a still frame sent meshes or textures again";
}

TEST(Screenshot, WritesAPngOfTheLastFrame) {
    namespace fs = std::filesystem;
    fs::path file =
        fs::temp_directory_path() / ("zapper-shot-" + std::to_string(getpid()) + ".png");
    Options o;
    o.scene = "Level 1";
    o.frames = 3;
    o.width = 90;
    o.height = 160;
    o.screenshot = file.string();
    ASSERT_EQ(RunScreenshot(o), 0);
    std::ifstream in(file, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    fs::remove(file);

    std::string error;
    EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", 1, 1, {0, 0, 0, 255}, error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace zapper

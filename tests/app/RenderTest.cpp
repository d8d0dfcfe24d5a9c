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
#include "platform/render/Text3D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/OffscreenGame.h"

namespace zapper {
namespace {

using testing::Picture;
using testing::Rgb;

int Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class LevelOnePicture : public ::testing::Test {
  protected:
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        GTEST_SKIP() << "needs an OpenGL context; node has no WebGL (the browser test draws)";
#endif
        testing::StartLevelOneOffscreen(game);
        if (HasFatalFailure()) return;
        for (int i = 0; i < 30; ++i) game->Step(1.0 / 60.0);
        picture.Take(*game);
        camera = Camera::main();
        ASSERT_NE(camera, nullptr);
    }
    // A still frame: nothing moves with no time passing. With
    // ZAPPER_RENDER_TEST_PNG=DIR each one is also written there to look at.
    void Redraw() {
        game->Step(0, false);
        picture.Take(*game);
        if (const char* dir = std::getenv("ZAPPER_RENDER_TEST_PNG")) {
            std::string error;
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            WritePng(std::string(dir) + "/" + info->name() + "-" + std::to_string(++shots) + ".png",
                     picture.width, picture.height, picture.rgba, error);
        }
    }
    int shots = 0;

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

// Share of the pixels in a box (pixels from the bottom-left) close to white:
// glyphs cover some of their box, never all of it.
float WhiteShare(const Picture& p, int x0, int y0, int x1, int y1) {
    int white = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) {
            Rgb c = p.At(x, y);
            if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
        }
    return all ? float(white) / float(all) : 0;
}

TEST_F(LevelOnePicture, DrawsGlyphsOfInterfaceAndWorldTexts) {
    World& world = game->world();
    // The level's own interface draws texts up there too: it steps aside.
    if (GameObject* levelCanvas = world.FindByName("Canvas")) levelCanvas->SetActive(false);
    Redraw();
    // Over the sky, near the top of the screen: the canvas's reference is
    // 1080 × 1920, drawn at half that.
    GameObject& canvas = world.CreateObject("Test Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    GameObject& label = world.CreateObject("Label");
    label.transform().SetParent(&canvas.transform(), false);
    label.transform().SetLocalPosition({0, 800, 0});
    label.AddComponent<RectTransform>().sizeDelta = {800, 200};
    Text& text = label.AddComponent<Text>();
    text.text = "ZAP 123";
    text.fontSize = 120;
    text.color = Color::white();
    const float before = WhiteShare(picture, 70, 810, 470, 910);
    Redraw();
    const float ui = WhiteShare(picture, 70, 810, 470, 910);
    EXPECT_LT(before, 0.01f);
    EXPECT_GT(ui, 0.05f) << "no glyph pixels";
    EXPECT_LT(ui, 0.7f) << "a block, not glyphs";
    label.SetActive(false);

    // A world text two units ahead of the camera, half a unit high.
    GameObject& sign = world.CreateObject("Sign");
    Transform& ct = camera->transform();
    sign.transform().SetPosition(ct.position() + ct.forward() * 2 + ct.up() * 0.9f);
    sign.transform().SetRotation(ct.rotation());
    Text3D& t3 = sign.AddComponent<Text3D>();
    t3.text = "ZAP";
    t3.size = 0.5f;
    Redraw();
    Vector3 at = camera->WorldToScreenPoint(sign.transform().position());
    const float world3d =
        WhiteShare(picture, int(at.x) - 100, int(at.y) - 40, int(at.x) + 100, int(at.y) + 40);
    EXPECT_GT(world3d, 0.05f) << "no glyph pixels around " << at.x << ", " << at.y;
    EXPECT_LT(world3d, 0.7f);
    // Seen from behind, a text is not drawn.
    sign.transform().SetRotation(Quaternion::AngleAxis(180, Vector3::up()) * ct.rotation());
    Redraw();
    EXPECT_LT(WhiteShare(picture, int(at.x) - 100, int(at.y) - 40, int(at.x) + 100, int(at.y) + 40),
              0.01f);
}

TEST_F(LevelOnePicture, CountsDrawCallsAndUploadsOnlyOnce) {
    Redraw();
    const RenderStats& s = game->renderer().stats();
    EXPECT_GT(s.drawCalls, 10);
    EXPECT_GT(s.trianglesDrawn, 100);
    EXPECT_EQ(s.uploads, 0) << "a still frame sent meshes or textures again";
}

// Mean difference of two pictures' pixels in a box (pixels from the bottom-left).
double MeanDistance(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    long long sum = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) sum += Distance(a.At(x, y), b.At(x, y));
    return all ? double(sum) / double(all) : 0;
}

TEST_F(LevelOnePicture, DrawsTheSceneSmallerAndTheInterfaceInFull) {
    // The title's glyphs (interface) over the sky, and a stretch of the
    // room (scene) below them.
    const int title[4] = {120, 550, 420, 650}, room[4] = {100, 250, 440, 400};
    const Picture full = picture;
    game->renderer().renderScale().SetFixed(0.5f);
    Redraw();
    const RenderStats& s = game->renderer().stats();
    EXPECT_EQ(s.sceneWidth, 270);
    EXPECT_EQ(s.sceneHeight, 480);
    EXPECT_EQ(picture.width, 540);
    const double sceneChange = MeanDistance(full, picture, room[0], room[1], room[2], room[3]);
    const double titleChange = MeanDistance(full, picture, title[0], title[1], title[2], title[3]);
    // The same picture, a little softer: not shifted, stretched or dark.
    EXPECT_GT(sceneChange, 0.5) << "the scene was not drawn smaller";
    EXPECT_LT(sceneChange, 25);
    // Glyph edges stay sharp: they would change most if they were scaled too.
    EXPECT_LT(titleChange, sceneChange / 2);

    game->renderer().renderScale().SetFixed(1);
    Redraw();
    EXPECT_EQ(game->renderer().stats().sceneWidth, 540);
    // Robots facing the player rewrite their rotation every frame through
    // its Euler angles, which may round by a bit even with no time passing:
    // a pixel on a robot's edge may change by one step, nothing more.
    EXPECT_LT(MeanDistance(full, picture, 0, 0, 540, 960), 1e-4) << "full scale draws as before";
}

TEST(Screenshot, WritesAPngOfTheLastFrame) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs an OpenGL context; node has no WebGL (the browser test draws)";
#endif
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

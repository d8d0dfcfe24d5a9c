// Each panel of "Level 1" as the window build draws it, offscreen on a small
// phone (540 × 960), a large one with its notch and home bar (1170 × 2532)
// and a landscape window (960 × 540): every button of the panel shows its
// colour on the screen and every text puts the font's pixels inside its box.
// Every picture is written, as PANEL-WxH.png, to the folder ZAPPER_PANEL_PNG
// names, else to panel-pictures/ in the working folder, to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ads/ADS.h"
#include "app/FrontEnd.h"
#include "app/Screenshot.h"
#include "core/GameManager.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/save/DataDirectory.h"
#include "platform/services/AdModule.h"
#include "platform/services/AdService.h"
#include "platform/services/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIModule.h"
#include "progression/ClearRoomPanal.h"
#include "tests/platform/save/SaveTestSupport.h"
#include "tests/support/OffscreenGame.h"
#include "tests/ui/UiWorld.h"
#include "ui/StartGamePanal.h"
#include "ui/UIController.h"

namespace zapper::testing {
namespace {

struct Shot {
    const char* name;
    const char* panel;                      // checked below this path of the canvas
    std::function<void(GameObject&)> open;  // given the canvas
    bool ad = false;                        // then a full-screen ad is shown over it
};

struct Size {
    int width, height;
    Screen::Insets insets;
};

class PanelPicturesTest : public ::testing::TestWithParam<std::tuple<Shot, Size>> {
  protected:
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        GTEST_SKIP() << "needs an OpenGL context; node has no WebGL (the browser test draws)";
#endif
        SetDataDirectory(data.path());
        Device::SetReachabilityOverride(Device::Reachability::ViaLocalAreaNetwork);
        ResetFlowStatics();
        ResetUiStatics();
        GameManager::levelIndex = 1;
        const Size& size = std::get<1>(GetParam());
        StartLevelOneOffscreen(game, size.width, size.height);
        Screen::SetSafeAreaInsets(size.insets);
        if (HasFatalFailure()) return;
        Steps(40);  // the start panel's buttons fly in
    }
    void TearDown() override {
        game.reset();
        Screen::SetSafeAreaInsets({});
        ResetFlowStatics();
        ResetUiStatics();
        SetDataDirectory({});
        Device::SetReachabilityOverride(std::nullopt);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) game->Step(1.0 / 60.0, false);
    }
    GameObject& Canvas() {
        return *game->world().FindByName("Canvas");
    }

    static void Corners(const GameObject& o, Vector2 out[4]) {
        const RectTransform* rect = o.GetComponent<RectTransform>();
        if (!rect) rect = o.GetComponentInParent<RectTransform>();
        rect->GetScreenCorners(out);
    }

    TempFolder data;
    std::unique_ptr<FrontEnd> game;
    Picture picture;
};

TEST_P(PanelPicturesTest, ButtonsAndTextsAreDrawnInsideTheScreen) {
    const Shot& shot = std::get<0>(GetParam());
    const Size& size = std::get<1>(GetParam());
    shot.open(Canvas());
    Steps(90);
    if (shot.ad) {
        AdService* ads = Ads::Service();
        ASSERT_NE(ads, nullptr);
        const std::string unit = Canvas().GetComponent<ADS>()->InterstitialAdUnitId;
        ASSERT_TRUE(ads->IsInterstitialReady(unit));
        ads->ShowInterstitial(unit);
        Steps(30);
    }
    picture.Take(*game);
    ASSERT_EQ(picture.width, size.width);
    ASSERT_EQ(picture.height, size.height);
    const char* given = std::getenv("ZAPPER_PANEL_PNG");
    const std::filesystem::path dir = given && *given ? given : "panel-pictures";
    std::error_code made;
    std::filesystem::create_directories(dir, made);
    std::string error;
    const std::string file = std::string(shot.name) + "-" + std::to_string(size.width) + "x" +
                             std::to_string(size.height) + ".png";
    EXPECT_TRUE(WritePng((dir / file).string(), picture.width, picture.height, picture.rgba, error))
        << error;

    // The picture holds the whole surface; the game's screen is its play area.
    const int left = Screen::playAreaLeft();
    if (shot.ad) {
        // The placeholder covers the canvas; its close button shows.
        const AdPlaceholderLayout l = AdPlaceholderLayoutFor(Screen::width(), Screen::height());
        // Beside the X, inside the button's corner.
        const Vector2 c = l.closeMin + (l.closeMax - l.closeMin) * 0.12f;
        const Rgb seen = picture.At(int(c.x) + left, int(c.y));
        EXPECT_GT(seen.r + seen.g + seen.b, 3 * 200) << "no close button";
        const Rgb backdrop =
            picture.At(int(c.x) + left, int(c.y) - int(l.closeMax.y - l.closeMin.y));
        EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 3 * 60) << "no placeholder";
        return;
    }

    GameObject* root = Canvas().transform().Find(shot.panel)
                           ? &Canvas().transform().Find(shot.panel)->gameObject()
                           : nullptr;
    ASSERT_NE(root, nullptr) << shot.panel;
    ASSERT_TRUE(root->activeInHierarchy()) << shot.panel;
    int buttons = 0, texts = 0;
    std::vector<GameObject*> stack = {root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
        Vector2 q[4];
        if (o->GetComponent<UIButton>()) {
            Image* image = o->GetComponent<Image>();
            ASSERT_NE(image, nullptr) << o->name();
            Corners(*o, q);
            for (const Vector2& p : q) {
                EXPECT_TRUE(p.x >= -0.5f && p.x <= Screen::width() + 0.5f && p.y >= -0.5f &&
                            p.y <= Screen::height() + 0.5f)
                    << ObjectPathOf(o);
            }
            // Left of the caption, halfway up: the button's own colour, unless
            // something of its own lies over it there (a shop entry's lock).
            const Vector2 sample{q[0].x + (q[2].x - q[0].x) * 0.1f, (q[0].y + q[2].y) * 0.5f};
            ++buttons;
            if (UIModule::Of(game->world()).Raycast(sample) != image) continue;
            const Rgb seen = picture.At(int(sample.x) + left, int(sample.y));
            const Color want = image->color;
            const int off = std::abs(seen.r - int(want.r * 255)) +
                            std::abs(seen.g - int(want.g * 255)) +
                            std::abs(seen.b - int(want.b * 255));
            EXPECT_LT(off, 60) << ObjectPathOf(o) << " shows " << seen.r << "," << seen.g << ","
                               << seen.b;
        }
        if (Text* text = o->GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
            Corners(*o, q);
            int bright = 0;
            for (int y = int(q[0].y); y < int(q[2].y); ++y)
                for (int x = int(q[0].x); x < int(q[2].x); ++x) {
                    const Rgb p = picture.At(x + left, y);
                    bright += p.r > 220 && p.g > 220 && p.b > 220;
                }
            EXPECT_GT(bright, 10) << ObjectPathOf(o) << " \"" << text->text << "\"";
            ++texts;
        }
    }
    EXPECT_GT(buttons + texts, 0);
}

StartGamePanal& Start(GameObject& canvas) {
    return *canvas.transform().Find("Start")->gameObject().GetComponent<StartGamePanal>();
}

const Shot kShots[] = {
    {"Start", "Start", [](GameObject&) {}},
    {"Settings", "SettingsPanel", [](GameObject& c) { Start(c).ShowSetting(); }},
    {"Shop", "ShopPanel", [](GameObject& c) { Start(c).ShowShop(); }},
    {"InPlay", "InPlay", [](GameObject& c) { Start(c).StartGame(); }},
    // The panels of play come after Play, as in the game: the start panel
    // has gone by the time the picture is taken.
    {"ClearRoom", "ClearRoom",
     [](GameObject& c) {
         Start(c).StartGame();
         UIController::instance->ClearLevel();
     }},
    {"PowerOffer", "ClearRoom",
     [](GameObject& c) {
         Start(c).StartGame();
         UIController::instance->ClearLevel();
         ClearRoomPanal::intance->ShowUnlockButtonSkill();
     }},
    {"GameOver", "GameOver",
     [](GameObject& c) {
         Start(c).StartGame();
         UIController::instance->GameOver();
     }},
    {"Internet", "Internet",
     [](GameObject& c) {
         Start(c).StartGame();
         Device::SetReachabilityOverride(Device::Reachability::NotReachable);
     }},
    // The full-screen ad's placeholder over the start panel.
    {"Ad", "Start", [](GameObject&) {}, true},
};

// A small phone, a large one with its notch and home bar, a landscape window.
const Size kSizes[] = {{540, 960, {}}, {1170, 2532, {0, 141, 0, 102}}, {960, 540, {}}};

INSTANTIATE_TEST_SUITE_P(Panels, PanelPicturesTest,
                         ::testing::Combine(::testing::ValuesIn(kShots),
                                            ::testing::ValuesIn(kSizes)),
                         [](const auto& info) {
                             const Size& s = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(s.width) + "x" + std::to_string(s.height);
                         });

}  // namespace
}  // namespace zapper::testing

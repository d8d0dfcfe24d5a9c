// Each panel of "Level 1" as the window build draws it, offscreen at
// 540 × 960: every button of the panel shows its colour on the screen and
// every text puts the font's pixels inside its box. With
// ZAPPER_PANEL_PNG=DIR the pictures are also written there to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/FrontEnd.h"
#include "app/Screenshot.h"
#include "core/GameManager.h"
#include "platform/core/World.h"
#include "platform/save/DataDirectory.h"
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
};

class PanelPicturesTest : public ::testing::TestWithParam<Shot> {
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
        StartLevelOneOffscreen(game);
        if (HasFatalFailure()) return;
        Steps(40);  // the start panel's buttons fly in
    }
    void TearDown() override {
        game.reset();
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
    const Shot& shot = GetParam();
    shot.open(Canvas());
    Steps(90);
    picture.Take(*game);
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    if (const char* dir = std::getenv("ZAPPER_PANEL_PNG")) {
        std::string error;
        WritePng(std::string(dir) + "/" + shot.name + ".png", picture.width, picture.height,
                 picture.rgba, error);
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
                EXPECT_TRUE(p.x >= -0.5f && p.x <= picture.width + 0.5f && p.y >= -0.5f &&
                            p.y <= picture.height + 0.5f)
                    << ObjectPathOf(o);
            }
            // Left of the caption, halfway up: the button's own colour, unless
            // something of its own lies over it there (a shop entry's lock).
            const Vector2 sample{q[0].x + (q[2].x - q[0].x) * 0.1f, (q[0].y + q[2].y) * 0.5f};
            ++buttons;
            if (UIModule::Of(game->world()).Raycast(sample) != image) continue;
            const Rgb seen = picture.At(int(sample.x), int(sample.y));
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
                    const Rgb p = picture.At(x, y);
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

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelPicturesTest,
    ::testing::Values(
        Shot{"Start", "Start", [](GameObject&) {}},
        Shot{"Settings", "SettingsPanel", [](GameObject& c) { Start(c).ShowSetting(); }},
        Shot{"Shop", "ShopPanel", [](GameObject& c) { Start(c).ShowShop(); }},
        Shot{"InPlay", "InPlay", [](GameObject& c) { Start(c).StartGame(); }},
        Shot{"ClearRoom", "ClearRoom", [](GameObject&) { UIController::instance->ClearLevel(); }},
        Shot{"PowerOffer", "ClearRoom",
             [](GameObject&) {
                 UIController::instance->ClearLevel();
                 ClearRoomPanal::intance->ShowUnlockButtonSkill();
             }},
        Shot{"GameOver", "GameOver", [](GameObject&) { UIController::instance->GameOver(); }},
        Shot{"Internet", "Internet",
             [](GameObject&) {
                 Device::SetReachabilityOverride(Device::Reachability::NotReachable);
             }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zapper::testing

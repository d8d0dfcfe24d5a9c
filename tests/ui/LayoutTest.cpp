// Every panel of the shipped canvas, open and settled, on portrait phone
// screens: each button and each text lies inside the screen, and every
// one-line caption fits the width of its box, so nothing is cut off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/Device.h"
#include "platform/text/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIButton.h"
#include "tests/ui/UiWorld.h"
#include "ui/StartGamePanal.h"

namespace zapper::testing {
namespace {

struct Screen2 {
    int width, height;
};

class LayoutTest : public UiTest, public ::testing::WithParamInterface<Screen2> {
  protected:
    LayoutTest() { Device::SetReachabilityOverride(Device::Reachability::ViaLocalAreaNetwork); }

    // Checks every active button and text below `path`; returns how many.
    int CheckInside(const std::string& path) {
        int checked = 0;
        const float w = float(Screen::width()), h = float(Screen::height());
        std::vector<GameObject*> stack = {&At(path)};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy()) continue;
            for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
            const bool isButton = o->GetComponent<UIButton>() != nullptr;
            Text* text = o->GetComponent<Text>();
            if (!isButton && !(text && text->enabled())) continue;
            RectTransform* rect = o->GetComponent<RectTransform>();
            if (!rect) rect = o->GetComponentInParent<RectTransform>();
            if (!rect) {
                ADD_FAILURE() << ObjectPathOf(o) << " has no rectangle";
                continue;
            }
            Vector2 corners[4];
            rect->GetScreenCorners(corners);
            for (const Vector2& p : corners) {
                EXPECT_GE(p.x, -0.5f) << ObjectPathOf(o);
                EXPECT_LE(p.x, w + 0.5f) << ObjectPathOf(o);
                EXPECT_GE(p.y, -0.5f) << ObjectPathOf(o);
                EXPECT_LE(p.y, h + 0.5f) << ObjectPathOf(o);
            }
            if (text && text->text.find('\n') == std::string::npos && Font::Default()) {
                const float boxWidth =
                    (corners[2].x - corners[0].x) / rect->canvas()->scaleFactor();
                EXPECT_LE(text->preferredWidth(), boxWidth)
                    << ObjectPathOf(o) << " \"" << text->text << "\"";
            }
            ++checked;
        }
        return checked;
    }
};

TEST_P(LayoutTest, EveryPanelsButtonsAndTextsLieInsideTheScreen) {
    Screen::SetResolution(GetParam().width, GetParam().height);
    StartLevel(2);  // the tutorial hint is shown on level 2
    // The start panel with the settings, then with the shop.
    EXPECT_GE(CheckInside("Start"), 6);
    At("Start").GetComponent<StartGamePanal>()->ShowSetting();
    Wait(0.6);
    EXPECT_GE(CheckInside("Start/SettingsPanel"), 6);
    At("Start/SettingsPanel").SetActive(false);
    At("Start").GetComponent<StartGamePanal>()->ShowShop();
    Wait(0.6);
    EXPECT_GE(CheckInside("Start/ShopPanel"), 10);
    At("Start").SetActive(false);
    // The internet panel follows the network, checked every frame.
    Device::SetReachabilityOverride(Device::Reachability::NotReachable);
    Wait(0.1);
    EXPECT_GE(CheckInside("Internet"), 1);
    Device::SetReachabilityOverride(Device::Reachability::ViaLocalAreaNetwork);
    for (const char* panel : {"InPlay", "ClearRoom", "GameOver"}) {
        SCOPED_TRACE(panel);
        At(panel).SetActive(true);
        Wait(1.4);
        EXPECT_GE(CheckInside(panel), 1);
        At(panel).SetActive(false);
    }
    // The offer's buttons replace the next-level button on every third level.
    At("ClearRoom").SetActive(true);
    At("ClearRoom").GetComponent<ClearRoomPanal>()->ShowUnlockButtonSkill();
    Wait(1);
    EXPECT_GE(CheckInside("ClearRoom/Unlock"), 4);
}

INSTANTIATE_TEST_SUITE_P(Phones, LayoutTest,
                         ::testing::Values(Screen2{540, 960}, Screen2{1080, 1920},
                                           Screen2{1080, 2340}, Screen2{540, 1170}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace zapper::testing

// Every panel of the shipped canvas, open and settled, on the screens the
// game is played on: phones from 9:16 to 9:21 with their notches and home
// bars, a tablet, a square window, desktop and phone landscape. On each:
// - every button and text lies inside the safe area and clear of the ad
//   banner's strip, and no two of them overlap (a caption inside its own
//   button does not count);
// - every tap target is at least 126 canvas units on its short side (48 dp
//   on a 411-dp-wide phone), the remote's keys included, and in play no
//   control of the canvas lies over a key;
// - every text fits its box and reads at 4.5:1 or better against what is
//   drawn behind it, whatever the scene shows there;
// - the full-screen ad's close button sits in the safe area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/services/AdModule.h"
#include "platform/services/Device.h"
#include "platform/text/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIButton.h"
#include "tests/ui/UiWorld.h"
#include "ui/FirstPlayGuide.h"
#include "ui/StartGamePanal.h"

namespace zapper::testing {
namespace {

constexpr float kMinTap = 126;  // canvas units
constexpr float kMinContrast = 4.5f;

struct ScreenShape {
    const char* name;
    int width, height;
    Screen::Insets insets;  // left, top, right, bottom
};

// A box on the screen, pixels.
struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o, float slack = 0.5f) const {
        return x0 < o.x1 - slack && o.x0 < x1 - slack && y0 < o.y1 - slack && o.y0 < y1 - slack;
    }
    bool Inside(const Box& o, float slack = 0.5f) const {
        return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
    }
    float ShortSide() const { return std::min(x1 - x0, y1 - y0); }
};

Box BoxOf(const RectTransform& rect) {
    Vector2 q[4];
    rect.GetScreenCorners(q);
    Box b{q[0].x, q[0].y, q[0].x, q[0].y};
    for (const Vector2& p : q) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}
float Contrast(Color a, Color b) {
    float la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05f) / (lb + 0.05f);
}
Color Over(Color under, Color top) {
    const float a = top.a;
    return {under.r * (1 - a) + top.r * a, under.g * (1 - a) + top.g * a,
            under.b * (1 - a) + top.b * a, 1};
}
// Shapes that are their colour wherever they are opaque; any other picture
// may show anything behind a text.
bool Solid(const Image& image) {
    if (!image.sprite) return true;
    const std::string& n = image.sprite->name;
    return n == "Ui_RoundRect" || n == "Ui_Square" || n == "Ui_Panel";
}

bool Below(const GameObject& o, const GameObject& ancestor) {
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

struct Control {
    GameObject* object;
    Box box;
    bool button;
};

class LayoutTest : public UiTest, public ::testing::WithParamInterface<ScreenShape> {
  protected:
    LayoutTest() {
        Device::SetReachabilityOverride(Device::Reachability::ViaLocalAreaNetwork);
        Screen::SetSurface(GetParam().width, GetParam().height);
        Screen::SetSafeAreaInsets(GetParam().insets);
    }
    ~LayoutTest() override {
        Screen::SetSafeAreaInsets({});
        Device::SetReachabilityOverride(std::nullopt);
    }

    GameObject& CanvasObject() { return *world.FindByName("Canvas"); }
    float Scale() { return CanvasObject().GetComponent<Canvas>()->scaleFactor(); }
    Box Safe() {
        const Screen::PixelRect s = Screen::safeArea();
        return {s.x, s.y, s.x + s.width, s.y + s.height};
    }
    Box Banner() {
        const AdPlaceholderLayout l = AdPlaceholderLayoutFor(Screen::width(), Screen::height());
        return {l.bannerMin.x, l.bannerMin.y, l.bannerMax.x, l.bannerMax.y};
    }

    // The player with the view and the remote, as the levels hold them.
    static Json Player() {
        return {
            {"template", "Player"},
            {"position", {0, 1, 0}},
            {"children",
             {{{"name", "View"},
               {"tag", "MainCamera"},
               {"position", {0, 0.6, 0}},
               {"components",
                {{{"type", "Camera"}}, {{"type", "CameraLook"}, {"degreesPerScreenWidth", 90}}}},
               {"children", {{{"template", "Remote"}, {"position", {0.06, -0.215, 0.78}}}}}}}}};
    }
    // A robot far off to the side keeps the level from being won at once.
    static Json Robot() {
        return {{"template", "TvNormal"},
                {"position", {-8, 1, -30}},
                {"components", {{{"type", "TvNormal"}, {"roomId", 1}}}}};
    }
    void Start(int level) { StartLevel(level, CanvasScene({RosterObject(), Player(), Robot()})); }

    // Every active button and text below `path`, each checked on its own:
    // inside the safe area, off the banner, big enough, its text fitting
    // and readable.
    std::vector<Control> Controls(const std::string& path) {
        std::vector<Control> out;
        const Box safe = Safe(), banner = Banner();
        const float scale = Scale();
        std::vector<GameObject*> stack = {&At(path)};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy()) continue;
            const auto& children = o->transform().children();
            for (size_t i = children.size(); i-- > 0;) stack.push_back(&children[i]->gameObject());
            const bool isButton = o->GetComponent<UIButton>() != nullptr;
            Text* text = o->GetComponent<Text>();
            const bool isText = text && text->enabled() && !text->text.empty();
            if (!isButton && !isText) continue;
            RectTransform* rect = o->GetComponent<RectTransform>();
            if (!rect) rect = o->GetComponentInParent<RectTransform>();
            if (!rect) {
                ADD_FAILURE() << ObjectPathOf(o) << " has no rectangle";
                continue;
            }
            const Box box = BoxOf(*rect);
            const std::string what = ObjectPathOf(o) + (isText ? " \"" + text->text + "\"" : "");
            EXPECT_TRUE(box.Inside(safe)) << what << " leaves the safe area";
            EXPECT_FALSE(box.Overlaps(banner)) << what << " lies under the banner";
            if (isButton) {
                EXPECT_GE(box.ShortSide() / scale, kMinTap) << what << " is too small to tap";
            }
            if (isText) {
                CheckFits(*text, box, scale, what);
                CheckContrast(*text, box, what);
            }
            out.push_back({o, box, isButton});
        }
        return out;
    }

    void CheckFits(const Text& text, const Box& box, float scale, const std::string& what) {
        if (!Font::Default()) return;
        const float width = (box.x1 - box.x0) / scale, height = (box.y1 - box.y0) / scale;
        if (text.text.find('\n') == std::string::npos) {
            EXPECT_LE(text.preferredWidth(), width) << what << " overflows its box";
        }
        const float lines = float(std::count(text.text.begin(), text.text.end(), '\n') + 1);
        EXPECT_LE(lines * text.fontSize * text.lineSpacing, height) << what << " is too tall";
    }

    // What is drawn behind the text: every image drawn before it (the
    // canvas draws parents before children, children in order) whose box
    // holds the text's, over the darkest and the brightest scene. Nothing
    // drawn after it may lie over it.
    void CheckContrast(const Text& text, const Box& box, const std::string& what) {
        std::vector<const Image*> behind, over;
        bool reached = false;
        Gather(CanvasObject(), text, box, behind, over, reached);
        for (const Image* image : over)
            ADD_FAILURE() << what << " is covered by " << ObjectPathOf(&image->gameObject());
        Color dark = Color::black(), light = Color::white();
        for (const Image* image : behind) {
            if (!Solid(*image)) {
                dark = Color::black();
                light = Color::white();
                continue;
            }
            dark = Over(dark, image->color);
            light = Over(light, image->color);
        }
        EXPECT_GE(std::min(Contrast(text.color, dark), Contrast(text.color, light)), kMinContrast)
            << what << " is hard to read";
    }
    void Gather(GameObject& o, const Text& text, const Box& box, std::vector<const Image*>& behind,
                std::vector<const Image*>& over, bool& reached) {
        if (!o.activeInHierarchy()) return;
        if (&o == &text.gameObject()) reached = true;
        if (const Image* image = o.GetComponent<Image>(); image && image->enabled()) {
            // An element without a rectangle fills its parent's.
            const RectTransform* rect = o.GetComponent<RectTransform>();
            if (!rect) rect = o.GetComponentInParent<RectTransform>();
            if (rect && !reached && box.Inside(BoxOf(*rect), 1.5f)) behind.push_back(image);
            if (rect && reached && image->color.a > 0.05f && box.Overlaps(BoxOf(*rect), 1.5f))
                over.push_back(image);
        }
        for (Transform* c : o.transform().children())
            Gather(c->gameObject(), text, box, behind, over, reached);
    }

    // No two controls overlap, unless one holds the other.
    static void CheckApart(const std::vector<Control>& controls) {
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const Control& a = controls[i];
                const Control& b = controls[j];
                if (Below(*a.object, *b.object) || Below(*b.object, *a.object)) continue;
                EXPECT_FALSE(a.box.Overlaps(b.box))
                    << ObjectPathOf(a.object) << " overlaps " << ObjectPathOf(b.object);
            }
    }

    void CheckPanel(const std::string& path, size_t atLeast) {
        SCOPED_TRACE(path);
        const std::vector<Control> controls = Controls(path);
        EXPECT_GE(controls.size(), atLeast);
        CheckApart(controls);
    }

    // The remote's keys, as the camera shows their tap areas.
    void CheckKeys(const std::vector<Control>& canvas) {
        const Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        const float scale = Scale();
        const Box safe = Safe(), banner = Banner();
        int keys = 0;
        for (MeshCollider* collider : FindObjectsOfType<MeshCollider>()) {
            GameObject& key = collider->gameObject();
            if (!key.transform().parent() ||
                key.transform().parent()->gameObject().name() != "Face")
                continue;
            ++keys;
            Box b{1e9f, 1e9f, -1e9f, -1e9f};
            for (const Vector3& p : collider->points()) {
                const Vector3 s = camera->WorldToScreenPoint(key.transform().TransformPoint(p));
                b = {std::min(b.x0, s.x), std::min(b.y0, s.y), std::max(b.x1, s.x),
                     std::max(b.y1, s.y)};
            }
            EXPECT_GE(b.ShortSide() / scale, kMinTap) << key.name() << " is too small to tap";
            EXPECT_TRUE(b.Inside(safe)) << key.name() << " leaves the safe area";
            EXPECT_FALSE(b.Overlaps(banner)) << key.name() << " lies under the banner";
            for (const Control& c : canvas)
                EXPECT_FALSE(b.Overlaps(c.box))
                    << ObjectPathOf(c.object) << " covers " << key.name();
        }
        EXPECT_EQ(keys, 9);
    }
};

TEST_P(LayoutTest, EveryPanelFitsTheScreenAndItsSafeArea) {
    Start(2);  // the tutorial hint is shown on level 2
    CheckPanel("Start", 6);
    At("Start").GetComponent<StartGamePanal>()->ShowSetting();
    Wait(0.6);
    CheckPanel("Start/SettingsPanel", 6);
    At("Start/SettingsPanel").SetActive(false);
    At("Start").GetComponent<StartGamePanal>()->ShowShop();
    Wait(0.6);
    CheckPanel("Start/ShopPanel", 10);
    At("Start/ShopPanel").SetActive(false);
    // Play: the remote rises, the in-play panel drops in.
    At("Start").GetComponent<StartGamePanal>()->StartGame();
    Wait(1.4);
    {
        SCOPED_TRACE("InPlay");
        const std::vector<Control> inPlay = Controls("InPlay");
        EXPECT_GE(inPlay.size(), 4u);
        CheckApart(inPlay);
        CheckKeys(inPlay);
    }
    // The internet panel follows the network, checked every frame.
    Device::SetReachabilityOverride(Device::Reachability::NotReachable);
    Wait(0.1);
    CheckPanel("Internet", 1);
    Device::SetReachabilityOverride(Device::Reachability::ViaLocalAreaNetwork);
    for (const char* panel : {"ClearRoom", "GameOver"}) {
        At("InPlay").SetActive(false);
        At(panel).SetActive(true);
        Wait(1.4);
        CheckPanel(panel, 3);
        At(panel).SetActive(false);
    }
    // The offer's buttons replace the next-level button on every third level.
    At("ClearRoom").SetActive(true);
    At("ClearRoom").GetComponent<ClearRoomPanal>()->ShowUnlockButtonSkill();
    Wait(1);
    CheckPanel("ClearRoom", 5);

    // A full-screen ad: its close button in the safe area, big enough.
    const AdPlaceholderLayout ad = AdPlaceholderLayoutFor(Screen::width(), Screen::height());
    const Box close{ad.closeMin.x, ad.closeMin.y, ad.closeMax.x, ad.closeMax.y};
    EXPECT_TRUE(close.Inside(Safe()));
    EXPECT_GE(close.ShortSide() / Scale(), kMinTap);
    EXPECT_TRUE(Banner().Inside(Safe()));
}

TEST_P(LayoutTest, TheFirstLevelsGuideFitsWithTheInPlayPanel) {
    Start(1);
    At("Start").GetComponent<StartGamePanal>()->StartGame();
    Wait(1.4);
    ASSERT_TRUE(At("InPlay/Guide/Hint").activeInHierarchy()) << "a first start shows the guide";
    const std::vector<Control> inPlay = Controls("InPlay");
    EXPECT_GE(inPlay.size(), 6u);
    CheckApart(inPlay);
    CheckKeys(inPlay);
    // Every step's hint fits the plate, not only the first one shown.
    Text& hint = *At("InPlay/Guide/Hint/Label").GetComponent<Text>();
    const Box box = BoxOf(*At("InPlay/Guide/Hint").GetComponent<RectTransform>());
    for (const std::string& step : At("InPlay/Guide").GetComponent<FirstPlayGuide>()->steps) {
        hint.text = step;
        CheckFits(hint, box, Scale(), "the hint \"" + step + "\"");
    }
}

// Insets are of the whole surface, in pixels: a notch at the top, a home bar
// at the bottom, and on a phone held sideways the notch's side.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(ScreenShape{"540x960", 540, 960, {}},
                                           ScreenShape{"1080x1920", 1080, 1920, {0, 63, 0, 0}},
                                           ScreenShape{"1080x2340", 1080, 2340, {0, 110, 0, 63}},
                                           ScreenShape{"1170x2532", 1170, 2532, {0, 141, 0, 102}},
                                           ScreenShape{"1284x2778", 1284, 2778, {0, 141, 0, 102}},
                                           ScreenShape{"768x1024", 768, 1024, {0, 40, 0, 0}},
                                           ScreenShape{"600x600", 600, 600, {}},
                                           ScreenShape{"960x540", 960, 540, {}},
                                           ScreenShape{"1920x1080", 1920, 1080, {}},
                                           ScreenShape{"844x390", 844, 390, {47, 0, 47, 21}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zapper::testing

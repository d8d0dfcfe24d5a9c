// Presses and clicks: the topmost element wins, the world beneath gets no
// tap, canvas groups switch interaction and tap-blocking, the selection is
// the button last pressed.
#include "UITestSupport.h"

#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"

namespace zapper::testing {
namespace {

class WorldTapCounter : public Component {
    ZAPPER_COMPONENT(WorldTapCounter, Component)
  public:
    int taps = 0;
    void OnMouseDown() override { ++taps; }
};
ZAPPER_DEFINE_COMPONENT(WorldTapCounter);

class InteractionTest : public UITest {
  protected:
    InteractionTest() {
        GameObject& cam = world.CreateObject("camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        // A box straight ahead: the screen's centre taps it.
        GameObject& box = world.CreateObject("box");
        box.transform().SetPosition({0, 0, 5});
        box.AddComponent<BoxCollider>();
        worldTaps = &box.AddComponent<WorldTapCounter>();
        canvas = &MakeCanvas();
    }
    GameObject& root() { return canvas->gameObject(); }

    Canvas* canvas = nullptr;
    WorldTapCounter* worldTaps = nullptr;
    Vector2 centre{540, 960};
};

TEST_F(InteractionTest, TheWorldGetsTapsWhereTheCanvasDrawsNothing) {
    Tap(centre);
    EXPECT_EQ(worldTaps->taps, 1);
    // A panel object with no graphic takes nothing either.
    Element(root(), "panel", {1080, 1920});
    Tap(centre);
    EXPECT_EQ(worldTaps->taps, 2);
}

TEST_F(InteractionTest, TheTopmostButtonTakesTheTapAndTheWorldNone) {
    int under = 0, over = 0;
    ButtonOn(Element(root(), "under", {400, 400}), under);
    ButtonOn(Element(root(), "over", {200, 200}), over);  // later sibling: on top
    Tap(centre);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    EXPECT_EQ(worldTaps->taps, 0);
    EXPECT_EQ(ui().selected()->name(), "over");

    // Outside the small button, inside the big one.
    Tap({540 + 150, 960});
    EXPECT_EQ(under, 1);
    EXPECT_EQ(EventSystem::currentSelectedGameObject()->name(), "under");

    // A press that misses the interface leaves the selection alone.
    Tap({100, 100});
    EXPECT_EQ(EventSystem::currentSelectedGameObject()->name(), "under");
}

TEST_F(InteractionTest, APressGoesToTheNearestButtonAboveTheGraphicHit) {
    int clicks = 0;
    auto& button = Element(root(), "PlayBtn", {300, 120});
    ButtonOn(button, clicks);
    auto& label = Element(button.gameObject(), "label", {300, 120});
    ImageOn(label);  // a graphic on top, with no button of its own
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(worldTaps->taps, 0);
}

TEST_F(InteractionTest, AGraphicThatIsNotARaycastTargetLetsTapsThrough) {
    int clicks = 0;
    ButtonOn(Element(root(), "button", {300, 300}), clicks);
    Image& veil = ImageOn(Element(root(), "veil", {1080, 1920}));
    veil.raycastTarget = false;
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(worldTaps->taps, 0);
    // As a raycast target the veil takes the tap, button or not.
    veil.raycastTarget = true;
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(worldTaps->taps, 0);
}

TEST_F(InteractionTest, ABackdropTakesTheTapWithNoButtonAndClearsTheSelection) {
    int clicks = 0;
    ButtonOn(Element(root(), "RetryBtn", {200, 200}, {0, -500}), clicks);
    Tap({540, 460});
    ASSERT_EQ(ui().selected()->name(), "RetryBtn");
    ImageOn(Element(root(), "backdrop", {1080, 1920}, {}, {0, 0}, {1, 1}));
    Tap(centre);
    EXPECT_EQ(worldTaps->taps, 0);
    EXPECT_EQ(ui().selected(), nullptr);
}

TEST_F(InteractionTest, InactiveObjectsAndDisabledGraphicsAreNotHit) {
    int clicks = 0;
    auto& b = Element(root(), "button", {300, 300});
    UIButton& button = ButtonOn(b, clicks);
    b.gameObject().SetActive(false);
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(worldTaps->taps, 1);

    b.gameObject().SetActive(true);
    b.GetComponent<Image>()->SetEnabled(false);
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(worldTaps->taps, 2);

    // A disabled canvas draws nothing and takes nothing.
    b.GetComponent<Image>()->SetEnabled(true);
    canvas->SetEnabled(false);
    Tap(centre);
    EXPECT_EQ(worldTaps->taps, 3);
    canvas->SetEnabled(true);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    (void)button;
}

TEST_F(InteractionTest, AClickNeedsTheReleaseOverThePressedButton) {
    int clicks = 0;
    ButtonOn(Element(root(), "button", {200, 200}), clicks);
    input().QueueMouseMove(centre);
    Frame();
    input().QueueMouseDown();
    Frame();
    input().QueueMouseMove({100, 100});
    Frame();
    input().QueueMouseUp();
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(worldTaps->taps, 0);  // the press was the canvas's
}

TEST_F(InteractionTest, FingersPressButtonsLikeTheMouse) {
    int clicks = 0;
    ButtonOn(Element(root(), "button", {200, 200}), clicks);
    input().QueueTouchDown(3, centre);
    Frame();
    input().QueueTouchUp(3, centre);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(worldTaps->taps, 0);
    // A cancelled touch does not click.
    input().QueueTouchDown(4, centre);
    Frame();
    input().QueueTouchCancel(4);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(InteractionTest, CanvasGroupsSwitchInteractionAndBlocking) {
    int clicks = 0;
    auto& panel = Element(root(), "panel", {600, 600});
    auto& group = panel.gameObject().AddComponent<CanvasGroup>();
    auto& b = Element(panel.gameObject(), "button", {200, 200});
    UIButton& button = ButtonOn(b, clicks);

    group.interactable = false;
    EXPECT_FALSE(button.IsInteractable());
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(worldTaps->taps, 0);  // still in the way
    EXPECT_EQ(ui().selected(), nullptr);

    group.interactable = true;
    group.blocksRaycasts = false;
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(worldTaps->taps, 1);  // the tap passes to the world

    // A nested group that ignores its parents blocks again.
    auto& inner = b.gameObject().AddComponent<CanvasGroup>();
    inner.ignoreParentGroups = true;
    Tap(centre);
    EXPECT_EQ(clicks, 1);

    // The button's own flag.
    button.interactable = false;
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(worldTaps->taps, 1);
}

TEST_F(InteractionTest, AHandlerThatHidesItsPanelDoesNotLetTheTapThrough) {
    auto& panel = Element(root(), "panel", {600, 600});
    auto& b = Element(panel.gameObject(), "button", {200, 200});
    ImageOn(b);
    auto& button = b.gameObject().AddComponent<UIButton>();
    GameObject* p = &panel.gameObject();
    button.AddListener([p] { p->SetActive(false); });
    Tap(centre);
    EXPECT_FALSE(p->activeSelf());
    EXPECT_EQ(worldTaps->taps, 0);
}

TEST_F(InteractionTest, LaterCanvasesAndHigherSortingOrdersAreOnTop) {
    int low = 0, high = 0;
    canvas->sortingOrder = 5;
    ButtonOn(Element(root(), "low", {200, 200}), low);
    Canvas& second = MakeCanvas("Second");
    ButtonOn(Element(second.gameObject(), "high", {200, 200}), high);
    Tap(centre);
    EXPECT_EQ(low, 1);  // sorting order 5 beats 0
    canvas->sortingOrder = 0;
    Tap(centre);
    EXPECT_EQ(high, 1);  // equal orders: the later canvas
}

}  // namespace
}  // namespace zapper::testing

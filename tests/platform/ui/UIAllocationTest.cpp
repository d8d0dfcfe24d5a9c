// A steady interface allocates nothing a frame: laying out, drawing images,
// fills and texts into the draw list, and hit-testing presses run on buffers
// kept between frames. Counted by the allocation counter's global operator
// new.
#include "UITestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace zapper::testing {
namespace {

TEST_F(UITest, ASteadyInterfaceAllocatesNothingAFrame) {
    ASSERT_NE(Font::Default(), nullptr);
    Canvas& canvas = MakeCanvas();
    MakeCanvas("Overlay").sortingOrder = 1;
    for (int p = 0; p < 5; ++p) {
        auto& panel = Element(canvas.gameObject(), "panel", {1000, 1800});
        panel.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.9f);
        ImageOn(panel, {0, 0, 0, 0.5f});
        for (int b = 0; b < 4; ++b) {
            int clicks = 0;
            auto& button =
                Element(panel.gameObject(), "button", {300, 120}, {float(b * 10), float(p * 200)});
            ButtonOn(button, clicks);
            auto& label = Element(button.gameObject(), "label", {300, 120});
            label.gameObject().AddComponent<Text>().text = "Level 12: 66%";
        }
        Image& fill = ImageOn(Element(panel.gameObject(), "fill", {200, 200}));
        fill.fillMethod = p % 2 ? FillMethod::Radial360 : FillMethod::Horizontal;
        fill.SetFillAmount(0.66f);
    }
    world.RunFrames(3);  // buffers grow to their size

    const uint64_t before = AllocationsMade();
    for (int i = 0; i < 10; ++i) {
        drawn().Clear();
        ui().EndFrame(world);
        ui().ClaimsPointer({540, 960});
        ui().Raycast({100, 100});
    }
    const uint64_t after = AllocationsMade();
    EXPECT_GT(drawn().vertices.size(), 1000u);
    EXPECT_EQ(after - before, 0u);
}

}  // namespace
}  // namespace zapper::testing

// A steady interface allocates nothing a frame: laying out, drawing images,
// fills and texts into the draw list, and hit-testing presses run on buffers
// kept between frames. Counted by replacing the global operator new in this
// test program.
#include <atomic>
#include <cstdlib>
#include <new>

#include "UITestSupport.h"

namespace {
std::atomic<long> g_allocations{0};
void* Counted(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(size_t n) {
    return Counted(n);
}
void* operator new[](size_t n) {
    return Counted(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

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

    long before = g_allocations.load();
    for (int i = 0; i < 10; ++i) {
        drawn().Clear();
        ui().EndFrame(world);
        ui().ClaimsPointer({540, 960});
        ui().Raycast({100, 100});
    }
    long after = g_allocations.load();
    EXPECT_GT(drawn().vertices.size(), 1000u);
    EXPECT_EQ(after - before, 0);
}

}  // namespace
}  // namespace zapper::testing

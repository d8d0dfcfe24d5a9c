// Per-frame cost of the interface: laying out a level's panels and drawing
// them (images, fills, texts) into the screen draw list, and the hit test a
// press makes.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/World.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIModule.h"

namespace zapper {
namespace {

// Makes a child of `parent` and hands back its RectTransform, from which callers reach the object
// to add an image, button or text, or to hang further elements under it.
RectTransform& Element(World& world, GameObject& parent, Vector2 size, Vector2 at) {
    GameObject& o = world.CreateObject("e");
    o.transform().SetParent(&parent.transform(), false);
    // `at` is an offset in the parent's space, so a label given {0, 0} sits on its button's own
    // position.
    o.transform().SetLocalPosition({at.x, at.y, 0});
    auto& rt = o.AddComponent<RectTransform>();
    rt.sizeDelta = size;
    return rt;
}

// `panels` panels, each a faded backdrop with four labelled buttons and a
// fill: 12 elements and 4 texts a panel.
void BuildInterface(World& world, int panels) {
    Screen::SetResolution(1080, 1920);
    AddUIModule(world);
    DrawList2D::Of(world);
    GameObject& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    for (int p = 0; p < panels; ++p) {
        auto& panel = Element(world, root, {1000, 1800}, {0, 0});
        panel.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.9f);
        panel.gameObject().AddComponent<Image>().color = {0, 0, 0, 0.5f};
        for (int b = 0; b < 4; ++b) {
            // Buttons step 40 sideways but are 300 wide, so the four of a panel overlap: x is -60,
            // -20, 20 and 60. Rows climb 300 a panel from -600, so panel 4 has its row at 600 and
            // panel 49 at 14100.
            auto& button = Element(world, panel.gameObject(), {300, 120},
                                   {float(b * 40 - 60), float(p * 300 - 600)});
            button.gameObject().AddComponent<Image>();
            button.gameObject().AddComponent<UIButton>();
            auto& label = Element(world, button.gameObject(), {300, 120}, {0, 0});
            // Numbers run on across panels, so no two labels share a text: panel 2, button 3 reads
            // "Level 11".
            label.gameObject().AddComponent<Text>().text = "Level " + std::to_string(p * 4 + b);
        }
        Image& fill = Element(world, panel.gameObject(), {200, 200}, {0, 700})
                          .gameObject()
                          .AddComponent<Image>();
        // Even panels fill horizontally and odd ones radially, so both methods are in the measured
        // mix, each partly filled.
        fill.fillMethod = p % 2 ? FillMethod::Radial360 : FillMethod::Horizontal;
        fill.SetFillAmount(0.66f);
    }
    // Two whole frames run before any timing, which keeps their first-time work out of the
    // callers' loops.
    world.RunFrames(2);
}

void BM_LayoutAndDraw(benchmark::State& state) {
    World world;
    BuildInterface(world, int(state.range(0)));
    // The pointer is used unchecked: BuildInterface must have added the module first.
    UIModule& ui = *world.GetModule<UIModule>();
    DrawList2D& list = DrawList2D::Of(world);
    for (auto _ : state) {
        // Each pass starts from an empty list, so vertices don't pile up over the iterations and
        // the counter below tells of one frame.
        list.Clear();
        // Called directly instead of through a world frame, so the rest of the world's work isn't
        // timed.
        ui.EndFrame(world);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["elements"] = double(state.range(0) * 12 + 1);
    state.counters["vertices"] = double(list.vertices.size());
}
BENCHMARK(BM_LayoutAndDraw)->Arg(5)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_PressHitTest(benchmark::State& state) {
    World world;
    BuildInterface(world, int(state.range(0)));
    UIModule& ui = *world.GetModule<UIModule>();
    // The middle of the 1080 × 1920 screen that BuildInterface sets.
    for (auto _ : state) benchmark::DoNotOptimize(ui.ClaimsPointer({540, 960}));
}
BENCHMARK(BM_PressHitTest)->Arg(5)->Arg(50)->Unit(benchmark::kMicrosecond);

// Baking the font's atlas: once per process, at the first text drawn.
void BM_FontLoad(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
}
// A fixed five passes, in place of the library's own choice of count.
BENCHMARK(BM_FontLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace zapper

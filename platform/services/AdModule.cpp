/*
 * Draws the simulated network's banners and full-screen ad as placeholders, and closes the ad when
 * its button is pressed. BeginFrame tests the press and EndFrame draws the button from the same
 * AdPlaceholderLayoutFor, so what is seen and what can be pressed agree. No ad state is kept here:
 * each step asks Ads::Service() afresh. Positions are screen pixels with y growing upward.
 */
#include "platform/services/AdModule.h"

#include <cmath>
#include <memory>

#include "platform/core/World.h"
#include "platform/input/InputModule.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/FontTexture.h"
#include "platform/render/Screen.h"
#include "platform/services/Analytics.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace zapper {

namespace {

// The cast gives null both when no service is installed and when another kind is, so callers need
// one check for the two.
SimulatedAdNetwork* Simulated() {
    return dynamic_cast<SimulatedAdNetwork*>(Ads::Service());
}

bool Inside(Vector2 p, Vector2 min, Vector2 max) {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

}  // namespace

// The smaller ratio wins, so neither side overflows: 1080 × 2400 gives min(1, 1.25) = 1, and 1920
// × 1080 gives min(1.78, 0.5625) = 0.5625.
float AdPlaceholderUnit(int w, int h) {
    // The canvas's scale when it keeps the whole 1080 × 1920 reference on
    // the screen, so the banner's height in canvas units is the same on
    // every screen shape.
    return std::min(float(w) / 1080.0f, float(h) / 1920.0f);
}

AdPlaceholderLayout AdPlaceholderLayoutFor(int w, int h) {
    AdPlaceholderLayout l;
    const float unit = AdPlaceholderUnit(w, h);
    // Inside the safe area: a notch never hides the close button, nor the
    // home bar the banner.
    const Screen::PixelRect safe = w == Screen::width() && h == Screen::height()
                                       ? Screen::safeArea()
                                       : Screen::PixelRect{0, 0, float(w), float(h)};
    // For 1080 × 1920 without insets, unit is 1: the button spans (892, 1732) to (1032, 1872), the
    // bottom banner (60, 0) to (1020, 150), and topBannerBottom is 1770.
    float size = 140 * unit, margin = 48 * unit;
    l.closeMax = {safe.x + safe.width - margin, safe.y + safe.height - margin};
    l.closeMin = {l.closeMax.x - size, l.closeMax.y - size};
    float bannerW = std::min(safe.width, kBannerWidth * unit), bannerH = kBannerHeight * unit;
    l.bannerMin = {safe.x + (safe.width - bannerW) * 0.5f, safe.y};
    l.bannerMax = {l.bannerMin.x + bannerW, safe.y + bannerH};
    l.topBannerBottom = safe.y + safe.height - bannerH;
    return l;
}

void AdModule::BeginFrame(World& world) {
    // Ahead of the service check, so analytics handlers run with no ad service installed too.
    Analytics::DeliverCompletions();
    AdService* service = Ads::Service();
    if (!service) return;
    InputModule* input = world.GetModule<InputModule>();
    SimulatedAdNetwork* sim = Simulated();
    if (sim && sim->shown()) {
        if (input) {
            AdPlaceholderLayout l = AdPlaceholderLayoutFor(Screen::width(), Screen::height());
            if (input->buttonDown(0) && Inside(input->pointerPosition(), l.closeMin, l.closeMax))
                sim->CloseShownAd();
            // Claimed whether or not the button was hit, and on the closing frame too, so the
            // press that closes the ad does not also reach the game.
            input->ClaimThisFrame();
        }
    }
    service->Pump(world.clock.unscaledDeltaTime);
}

std::string AdModule::CountdownText() const {
    SimulatedAdNetwork* sim = Simulated();
    if (!sim || !sim->shown()) return {};
    const auto& ad = *sim->shown();
    // Rounded up, so 0 appears only once the ad has run its length: 5 s with 4.2 elapsed shows 1.
    // The max keeps an overrun from going negative.
    int left = int(std::ceil(std::max(0.0, ad.duration - ad.elapsed)));
    if (ad.format == AdFormat::Rewarded)
        return left > 0 ? "Reward in " + std::to_string(left) : "Reward earned";
    return left > 0 ? "Ad ends in " + std::to_string(left) : "Ad over";
}

void AdModule::EndFrame(World& world) {
    SimulatedAdNetwork* sim = Simulated();
    if (!sim) return;
    DrawList2D& list = DrawList2D::Of(world);
    if (!list.wanted) return;
    const int w = Screen::width(), h = Screen::height();
    const AdPlaceholderLayout l = AdPlaceholderLayoutFor(w, h);
    const float unit = AdPlaceholderUnit(w, h);
    const FontRef& font = Font::Default();

    // `size` is in canvas units and scaled here, while `box` and `centre` are already pixels.
    // Quads are placed relative to the centre; glyphs_ is a member so its storage serves one text
    // after another.
    auto text = [&](const std::string& s, Vector2 centre, Vector2 box, float size, Color c) {
        if (!font || s.empty()) return;
        TextLayoutParams p;
        p.fontSize = size * unit;
        p.boxSize = box;
        glyphs_.clear();
        font->Layout(s, p, glyphs_);
        const Texture* atlas = FontTexture(*font).get();
        for (const GlyphQuad& q : glyphs_)
            list.AddQuad(atlas, centre + q.min, centre + q.max, q.uvMin, q.uvMax, c);
    };

    // The banner first: a full-screen ad covers it.
    for (const auto& entry : sim->banners()) {
        const SimulatedAdNetwork::Banner& b = entry.second;
        if (!b.visible) continue;
        Vector2 min = b.position == BannerPosition::BottomCenter
                          ? l.bannerMin
                          : Vector2{l.bannerMin.x, l.topBannerBottom};
        Vector2 max = {l.bannerMax.x, min.y + (l.bannerMax.y - l.bannerMin.y)};
        list.AddQuad(nullptr, min, max, {0, 0}, {1, 1}, b.background);
        Vector2 c = (min + max) * 0.5f;
        text("Advertisement", c, max - min, 44, Color{0.6f, 0.6f, 0.65f, 1});
    }

    if (!sim->shown()) return;
    const auto& ad = *sim->shown();
    // Covers the whole screen, not just the safe area, and is added ahead of the texts and button
    // that must show on top of it.
    list.AddQuad(nullptr, {0, 0}, {float(w), float(h)}, {0, 0}, {1, 1},
                 Color{0.07f, 0.08f, 0.12f, 1});
    Vector2 centre = {float(w) * 0.5f, float(h) * 0.5f};
    Vector2 wide = {float(w) * 0.9f, 200 * unit};
    text(ad.format == AdFormat::Rewarded ? "Rewarded ad" : "Advertisement",
         centre + Vector2{0, 260 * unit}, wide, 90, Color::white());
    text(CountdownText(), centre, wide, 72, Color{1, 0.85f, 0.3f, 1});
    if (ad.format == AdFormat::Rewarded)
        text(ad.elapsed >= ad.duration ? "Close to collect your reward"
                                       : "Closing now gives no reward",
             centre - Vector2{0, 200 * unit}, wide, 48, Color{0.8f, 0.8f, 0.8f, 1});
    list.AddQuad(nullptr, l.closeMin, l.closeMax, {0, 0}, {1, 1}, Color{0.9f, 0.9f, 0.9f, 1});
    text("X", (l.closeMin + l.closeMax) * 0.5f, l.closeMax - l.closeMin, 90,
         Color{0.1f, 0.1f, 0.1f, 1});
}

void AddAdModule(World& world) {
    if (!world.GetModule<AdModule>()) world.AddModule(std::make_unique<AdModule>());
}

}  // namespace zapper

#pragma once
// The engine's side of the ad service and the analytics client.
//
// Phase 1 of every frame (BeginFrame), before the game runs:
// 1. the analytics checks that completed on their worker reach their
//    handlers on the main thread;
// 2. while a full-screen ad is up, the pointer and touches of the frame go
//    to the placeholder alone (a press on its close button closes the ad),
//    and nothing below it (canvas, world, game) sees them;
// 3. the installed ad service is pumped with the frame's unscaled time, so
//    an ad runs on real time while the game has set its time scale to 0.
//
// Phase 10 (EndFrame): the placeholder of the shown ad fills the screen
// over the canvas: its kind, the countdown, the close button. A shown
// banner is a strip at the bottom centre. Both go to the screen draw list
// after the canvas, so the module is added after the interface's.
//
// The placeholder draws for the simulated network only; another service
// draws its own ads.
#include "platform/core/EngineModule.h"
#include "platform/core/Math.h"
#include "platform/text/Font.h"

#include <string>
#include <vector>

namespace zapper {

struct AdPlaceholderLayout {
    Vector2 closeMin, closeMax;    // the close button, screen pixels
    Vector2 bannerMin, bannerMax;  // the banner strip at the bottom, screen pixels
    float topBannerBottom = 0;     // the lower edge of a banner at the top
};
// The banner's size in canvas units: the interface keeps its controls off
// the bottom strip it takes.
inline constexpr float kBannerWidth = 960, kBannerHeight = 150;
// Screen pixels per canvas unit for the placeholder on a screen of that size.
float AdPlaceholderUnit(int screenWidth, int screenHeight);
// Where the placeholder's parts sit on a screen of that size: inside the
// safe area (Screen.h) when it is the game's screen.
AdPlaceholderLayout AdPlaceholderLayoutFor(int screenWidth, int screenHeight);

class AdModule final : public EngineModule {
  public:
    void BeginFrame(World& world) override;
    void EndFrame(World& world) override;

    // The countdown text shown with the ad on screen, empty when none is.
    std::string CountdownText() const;

  private:
    std::vector<GlyphQuad> glyphs_;
};

// Adds the module to a world that lacks one (after the interface's module).
void AddAdModule(World& world);

}  // namespace zapper

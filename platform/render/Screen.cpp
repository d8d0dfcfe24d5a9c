/*
 * Holds the surface size, the play area and the insets in file-level variables; the setters clamp
 * what they are given, so the getters return it as it is. Insets are stored apart from the sizes
 * and safeArea() combines them afresh on each call, so the setters may run in any order.
 */
#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace zapper::Screen {

namespace {
int g_surfaceWidth = kDefaultWidth;
int g_surfaceHeight = kDefaultHeight;
int g_width = kDefaultWidth;
int g_height = kDefaultHeight;
Insets g_insets;
}  // namespace

int width() {
    return g_width;
}
int height() {
    return g_height;
}
int surfaceWidth() {
    return g_surfaceWidth;
}
int surfaceHeight() {
    return g_surfaceHeight;
}
int playAreaLeft() {
    return (g_surfaceWidth - g_width) / 2;
}

// On a 1600 × 1200 surface the limit is 1200 × 3/4 = 900, so the play area is 900 wide; on 1080 ×
// 1920 the limit is 1440 and the full 1080 stays.
int PlayAreaWidthFor(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    const int widest = std::max(1, int(std::lround(float(h) * kWidestPlayArea)));
    return std::min(w, widest);
}

void SetSurface(int w, int h) {
    g_surfaceWidth = std::max(w, 1);
    g_surfaceHeight = std::max(h, 1);
    g_width = PlayAreaWidthFor(g_surfaceWidth, g_surfaceHeight);
    g_height = g_surfaceHeight;
}

void SetResolution(int w, int h) {
    g_surfaceWidth = g_width = std::max(w, 1);
    g_surfaceHeight = g_height = std::max(h, 1);
}

void SetSafeAreaInsets(Insets insets) {
    g_insets = {std::max(insets.left, 0), std::max(insets.top, 0), std::max(insets.right, 0),
                std::max(insets.bottom, 0)};
}

Insets safeAreaInsets() {
    return g_insets;
}

PixelRect safeArea() {
    // The surface's insets, seen from the play area: a centred play area
    // lies clear of the side insets unless they reach into it.
    const int left = playAreaLeft();
    // With a 900-wide play area starting at 350, a left inset of 400 reaches 50 pixels into it,
    // and one of 300 does not reach it.
    const float x0 = float(std::max(g_insets.left - left, 0));
    const float x1 =
        float(g_width - std::max(g_insets.right - (g_surfaceWidth - left - g_width), 0));
    const float y0 = float(g_insets.bottom);
    const float y1 = float(g_height - g_insets.top);
    PixelRect r;
    // Held a pixel short of the far edge, so the 1-pixel minimum size below still fits when the
    // insets cover everything.
    r.x = std::min(x0, float(g_width - 1));
    r.y = std::min(y0, float(g_height - 1));
    r.width = std::max(x1 - r.x, 1.0f);
    r.height = std::max(y1 - r.y, 1.0f);
    return r;
}

}  // namespace zapper::Screen

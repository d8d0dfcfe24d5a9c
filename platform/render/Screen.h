#pragma once
// The screen the game plays on, in pixels. One screen for the whole process.
//
// - The surface is everything the window (or the headless target) draws:
//   its drawable pixels. The play area is the part the game lays out on:
//   the whole surface on portrait screens up to 3:4, a centred portrait
//   3:4 strip of it on wider ones (a desktop window, a tablet on its side).
//   width() and height() are the play area's; cameras, the canvas and the
//   pointer all use play-area pixels, origin at its bottom-left corner.
//   The renderer draws the 3D scene over the whole surface, so the sides
//   beside the play area show more of the scene rather than bars.
// - The safe area is the part of the play area that no notch, rounded
//   corner or home bar covers. The front end reports the insets (the page's
//   CSS env(safe-area-inset-*), or a command-line flag); none by default.
// 1080 × 1920, portrait, without insets, until the front end or a test sets
// another size.
namespace zapper::Screen {

inline constexpr int kDefaultWidth = 1080;
inline constexpr int kDefaultHeight = 1920;
// Surfaces wider than this (width / height) get a centred play area of it.
inline constexpr float kWidestPlayArea = 3.0f / 4.0f;

// Pixels along each edge of the surface that controls must keep clear of.
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The play area.
int width();
int height();
// The surface, and the play area's left edge on it.
int surfaceWidth();
int surfaceHeight();
int playAreaLeft();

// A surface of that size (below 1 pixel taken as 1), with its play area.
void SetSurface(int width, int height);
// Surface and play area both of that size: a phone-shaped screen (tests,
// headless runs). Sizes below 1 pixel are taken as 1.
void SetResolution(int width, int height);
// The play area's width on a surface of that size.
int PlayAreaWidthFor(int surfaceWidth, int surfaceHeight);

// Insets of the surface's edges; negative values count as 0.
void SetSafeAreaInsets(Insets insets);
Insets safeAreaInsets();
// The safe area inside the play area, in play-area pixels: left, bottom,
// width and height (never below 1 × 1).
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};
PixelRect safeArea();

}  // namespace zapper::Screen

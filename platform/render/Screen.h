#pragma once
// The screen (the window's drawable area, or the headless target) in pixels.
// 1080 × 1920, portrait, until the front end or a test sets another size.
// One screen for the whole process.
namespace zapper::Screen {

inline constexpr int kDefaultWidth = 1080;
inline constexpr int kDefaultHeight = 1920;

int width();
int height();
// Sizes below 1 pixel are taken as 1.
void SetResolution(int width, int height);

}  // namespace zapper::Screen

#pragma once
// Pointer, touch and axis input of the current frame, read by game code. The
// state comes from the world's InputModule, which applies the frame's events
// (from the window front end, a test or a bot player) at the start of the
// frame; with no module everything reads as idle.
//
// - The main pointer is mouse button 0 or, on a touch screen, the first
//   finger down: a touch that begins while no finger is down presses button 0
//   at the touch's position, its movement moves the pointer, and its end
//   releases the button. Taps and drags therefore work alike with either.
// - Positions are in screen pixels, origin at the bottom-left corner, y up.
// - The raw axes "Mouse X" and "Mouse Y" are this frame's pointer movement in
//   pixels × 0.1, with no smoothing and no clamp.
#include <string_view>

#include "platform/core/Math.h"

namespace zapper {

// In the order a touch goes through them.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels
    Vector2 deltaPosition;  // pixels moved this frame
    float deltaTime = 0;    // seconds since the touch last changed
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

namespace Input {

inline constexpr float kPixelsToAxis = 0.1f;

// Held during the frame / went down this frame / went up this frame.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
// The main pointer's position (x, y in pixels, z 0).
Vector3 mousePosition();
// "Mouse X", "Mouse Y" (and "Mouse ScrollWheel", always 0); any other name
// logs an error once and reads 0. GetAxis is not smoothed: it equals GetAxisRaw.
float GetAxis(std::string_view name);
float GetAxisRaw(std::string_view name);

// Fingers on the screen this frame, in the order they touched down. A touch
// that ended or was cancelled is reported for the frame it happened in.
int touchCount();
// `index` in [0, touchCount()); a default touch (and an assert) otherwise.
Touch GetTouch(int index);

}  // namespace Input

}  // namespace zapper

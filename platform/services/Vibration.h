#pragma once
// One short vibration of the device. The window front end installs the
// device's vibrator (SDL haptics); without one, as in headless runs, each
// vibration is the information line "Vibrate" in the log. Every call is
// counted, vibrator or not, for tests.
#include <functional>

namespace zapper::Device {

void Vibrate();
int VibrationCount();
void ResetVibrationCount();
// Empty goes back to the log line.
void SetVibrator(std::function<void()> vibrate);

}  // namespace zapper::Device

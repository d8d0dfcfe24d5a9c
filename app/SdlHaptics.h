#pragma once
// The device's vibrator through SDL's haptics: while an SdlHaptics lives,
// Device::Vibrate rumbles the first haptic device that can rumble (a phone,
// a game pad). Without one nothing is installed and vibration stays the log
// line "Vibrate".
#include <string>

namespace zapper {

struct SdlLibrary;

class SdlHaptics {
  public:
    SdlHaptics();
    ~SdlHaptics();
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    bool installed() const { return haptic_ != nullptr; }
    const std::string& deviceName() const { return name_; }

  private:
    const SdlLibrary* sdl_ = nullptr;  // null when SDL2 could not be loaded
    bool haptics_ = false;             // SDL's haptic subsystem started
    void* haptic_ = nullptr;           // SDL_Haptic
    std::string name_;
};

}  // namespace zapper

/*
 * Installs a vibrator callback that rumbles the first SDL haptic device able to do so, and takes
 * it out again on destruction. The constructor stops at the first missing piece, and haptics_ and
 * haptic_ record how far it got, which is what the destructor undoes.
 */
#include "app/SdlHaptics.h"

#include "app/SdlLibrary.h"
#include "platform/core/Log.h"
#include "platform/services/Vibration.h"

namespace zapper {

namespace {
constexpr float kStrength = 0.6f;  // 0..1
constexpr Uint32 kLengthMs = 150;  // one short buzz
}  // namespace

SdlHaptics::SdlHaptics() {
    // Without SDL2 the vibrator stays the log line, as without a device.
    sdl_ = LoadSdl();
    if (!sdl_) return;
    const SdlLibrary& sdl = *sdl_;
    if (sdl.SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    haptics_ = true;
    for (int i = 0; i < sdl.SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = sdl.SDL_HapticOpen(i);
        if (!h) continue;
        if (sdl.SDL_HapticRumbleSupported(h) == SDL_TRUE && sdl.SDL_HapticRumbleInit(h) == 0) {
            haptic_ = h;
            if (const char* n = sdl.SDL_HapticName(i)) name_ = n;
            break;
        }
        sdl.SDL_HapticClose(h);
    }
    if (!haptic_) return;
    // Captures the handle and the function pointer, not this.
    Device::SetVibrator([h = static_cast<SDL_Haptic*>(haptic_), play = sdl.SDL_HapticRumblePlay] {
        if (play(h, kStrength, kLengthMs) != 0) Log::Info("Vibrate");
    });
}

SdlHaptics::~SdlHaptics() {
    if (haptic_) {
        // The callback holds the raw handle, so it goes before the device is closed.
        Device::SetVibrator({});
        sdl_->SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
    }
    if (haptics_) sdl_->SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

}  // namespace zapper

#include "app/SdlHaptics.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/services/Vibration.h"

namespace zapper {

namespace {
constexpr float kStrength = 0.6f;  // 0..1
constexpr Uint32 kLengthMs = 150;  // one short buzz
}  // namespace

SdlHaptics::SdlHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            haptic_ = h;
            if (const char* n = SDL_HapticName(i)) name_ = n;
            break;
        }
        SDL_HapticClose(h);
    }
    if (!haptic_) return;
    Device::SetVibrator([h = static_cast<SDL_Haptic*>(haptic_)] {
        if (SDL_HapticRumblePlay(h, kStrength, kLengthMs) != 0) Log::Info("Vibrate");
    });
}

SdlHaptics::~SdlHaptics() {
    if (haptic_) {
        Device::SetVibrator({});
        SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

}  // namespace zapper

/*
 * Counts vibration requests and passes each one to a process-wide callback, or to the log while
 * that callback is empty.
 */
#include "platform/services/Vibration.h"

#include "platform/core/Log.h"

namespace zapper::Device {

namespace {
int g_count = 0;
// Built on first call, so it exists even during another file's static initialisation.
std::function<void()>& Vibrator() {
    static std::function<void()> vibrator;
    return vibrator;
}
}  // namespace

void Vibrate() {
    ++g_count;
    if (auto& v = Vibrator())
        v();
    else
        Log::Info("Vibrate");
}

int VibrationCount() {
    return g_count;
}
void ResetVibrationCount() {
    g_count = 0;
}
void SetVibrator(std::function<void()> vibrate) {
    Vibrator() = std::move(vibrate);
}

}  // namespace zapper::Device

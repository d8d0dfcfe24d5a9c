// Vibration in the window build: SDL's haptics when a device can rumble,
// else the log line, and either way every call counts.
#include <gtest/gtest.h>

#include "app/SdlHaptics.h"
#include "platform/core/Log.h"
#include "platform/services/Vibration.h"

namespace zapper {
namespace {

TEST(SdlHaptics, RumblesADeviceOrFallsBackToTheLogLine) {
    std::vector<std::string> lines;
    int sink = Log::AddSink([&](const LogEntry& e) { lines.push_back(e.message); });
    Device::ResetVibrationCount();
    {
        SdlHaptics haptics;
        Device::Vibrate();
        EXPECT_EQ(Device::VibrationCount(), 1);
        const bool logged = std::find(lines.begin(), lines.end(), "Vibrate") != lines.end();
        // Machines without a rumbling device (as in CI) log the line.
        EXPECT_EQ(logged, !haptics.installed()) << haptics.deviceName();
    }
    lines.clear();
    Device::Vibrate();  // the device is let go with its owner
    EXPECT_EQ(lines, std::vector<std::string>{"Vibrate"});
    Log::RemoveSink(sink);
}

}  // namespace
}  // namespace zapper

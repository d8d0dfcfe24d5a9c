// Steady play allocates nothing per frame, and that includes the frames on
// which the level's timed auto-save encodes the level and hands it to the
// save writer, and the writer thread's write of it. Counted by the shared
// allocation counter, which counts every thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "core/LevelConfig.h"
#include "core/SystemControll.h"
#include "platform/save/SaveWriter.h"
#include "tests/core/flow/FlowWorld.h"
#include "tests/support/AllocationCounter.h"

namespace zapper::testing {
namespace {

constexpr double kQuarter = 0.25;  // 20 frames to the template's 5 s interval

using AutoSaveAllocationTest = FlowTest;

TEST_F(AutoSaveAllocationTest, FramesThatAutoSaveAllocateNothingOnceWarm) {
    world.content().AddScene(
        "Level 2",
        {{"objects",
          Json::array({{{"name", "Hub"}, {"components", {{{"type", "EventController"}}}}}})}});
    ASSERT_TRUE(world.LoadFirstScene("Level 2", &Bootstrapper::Execute));
    ASSERT_TRUE(LevelConfig::intance);
    ASSERT_EQ(LevelConfig::intance->autoSaveTime, 5.0f);
    // Warm up: the first-frame save and two timed ones grow every buffer.
    world.RunFrames(61, kQuarter);
    SystemControll::Flush();
    const std::uint64_t filesBefore = SaveWriter::Of(world).stats().files;

    const std::uint64_t before = AllocationsMade();
    for (int frame = 0; frame < 100; ++frame) {
        world.Frame(kQuarter);
        // Each save written before the next frame: the thread's write counts too.
        SaveWriter::Of(world).Flush();
    }
    const std::uint64_t made = AllocationsMade() - before;

    EXPECT_EQ(SaveWriter::Of(world).stats().files - filesBefore, 5u);  // five auto-saves
    EXPECT_EQ(made, 0u);
    std::optional<LevelData> saved = SystemControll::LoadLevel();
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, LevelData("Level 2", false));
}

}  // namespace
}  // namespace zapper::testing

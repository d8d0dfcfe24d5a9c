// Steady play allocates nothing per frame, and that includes the frames on
// which the level's timed auto-save encodes the level and hands it to the
// save writer, and the writer thread's write of it. Counted by a global
// operator new of this program's own, which counts every thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "core/LevelConfig.h"
#include "core/SystemControll.h"
#include "platform/save/SaveWriter.h"
#include "tests/core/flow/FlowWorld.h"

namespace {

std::atomic<std::uint64_t> g_made{0};

void* Counted(std::size_t n) {
    g_made.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* CountedAligned(std::size_t n, std::align_val_t a) {
    g_made.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = std::size_t(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) {
    return Counted(n);
}
void* operator new[](std::size_t n) {
    return Counted(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Counted(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Counted(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) {
    return CountedAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return CountedAligned(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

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

    const std::uint64_t before = g_made.load();
    for (int frame = 0; frame < 100; ++frame) {
        world.Frame(kQuarter);
        // Each save written before the next frame: the thread's write counts too.
        SaveWriter::Of(world).Flush();
    }
    const std::uint64_t made = g_made.load() - before;

    EXPECT_EQ(SaveWriter::Of(world).stats().files - filesBefore, 5u);  // five auto-saves
    EXPECT_EQ(made, 0u);
    std::optional<LevelData> saved = SystemControll::LoadLevel();
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, LevelData("Level 2", false));
}

}  // namespace
}  // namespace zapper::testing

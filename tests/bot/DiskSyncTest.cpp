// A run in a throwaway folder writes its saves and its analytics store
// without syncing to the disk; a run in a player's folder, the default, still
// syncs. The syncs are counted by intercepting fsync and fdatasync (this
// program's come first in the link and hand on to the C library's).
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

#include "bot/LevelRun.h"
#include "platform/core/Content.h"
#include "platform/save/DataDirectory.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace {
std::atomic<int> g_syncs{0};
using SyncFunction = int (*)(int);
}  // namespace

extern "C" int fsync(int fd) {
    g_syncs.fetch_add(1);
    static auto real = reinterpret_cast<SyncFunction>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    g_syncs.fetch_add(1);
    static auto real = reinterpret_cast<SyncFunction>(dlsym(RTLD_NEXT, "fdatasync"));
    return real(fd);
}

namespace zapper {
namespace {

// Syncs made by one bot run of "Level 1" past its first timed auto-save.
int SyncsOfARun(bool syncWrites) {
    testing::TempFolder data;
    RunSetup setup;
    setup.level = 1;
    setup.dataDir = data.path();
    setup.syncWrites = syncWrites;
    setup.stopAfterFrames = 400;
    const int before = g_syncs.load();
    const RunResult r = PlayLevel(setup);
    EXPECT_TRUE(r.loaded) << r.cause;
    SetDataDirectory({});
    Content::SetSceneSource({});
    return g_syncs.load() - before;
}

TEST(DiskSyncTest, AThrowawayRunNeverSyncsAndAPlayersRunStillDoes) {
    // The throwaway run goes first: the analytics store is opened once a
    // process, by the first run, and must not sync for it either.
    EXPECT_EQ(SyncsOfARun(false), 0);
    // The saves written before the level starts, the level's auto-save and
    // the folder after each rename: two syncs a file at least.
    EXPECT_GE(SyncsOfARun(true), 4);
    EXPECT_EQ(DataDirectorySync(), DiskSync::On) << "a folder given back leaves syncing on";
}

}  // namespace
}  // namespace zapper
#endif

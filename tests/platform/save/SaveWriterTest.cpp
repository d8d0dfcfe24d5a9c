// The save writer thread: the caller never waits, the latest bytes per file
// win, nothing pending is lost at the end, and a kill mid-write leaves the
// old file whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/save/SaveWriter.h"
#include "platform/save/WholeFile.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace zapper {
namespace {

namespace fs = std::filesystem;
using testing::Gate;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

TEST(SaveWriter, HandsInWithoutWaitingAndTheLatestBytesPerFileWin) {
    if (!SaveWriter::kWritesOnThread)
        GTEST_SKIP() << "needs the writer thread (the browser build has none)";

    Gate gate;
    SaveWriter writer(gate.Function());
    writer.Submit("/x/level", {1});
    ASSERT_TRUE(gate.WaitForFirstWrite());
    // The thread is stuck writing level {1}; none of these may wait for it.
    writer.Submit("/x/level", {2});
    writer.Submit("/x/player", {7});
    writer.Submit("/x/level", {3});
    gate.Open();
    writer.Flush();
    EXPECT_FALSE(gate.TimedOut()) << "a hand-in waited for the write in progress";
    const std::vector<std::pair<std::string, Bytes>> expected = {
        {"level", {1}}, {"level", {3}}, {"player", {7}}};
    EXPECT_EQ(gate.Writes(), expected);
    EXPECT_EQ(writer.stats().files, 3u);
}

TEST(SaveWriter, TheEndWritesEverythingPendingAndReportsFailuresOnTheCallersThread) {
    TempFolder dir;
    CapturingLogSink log;
    {
        SaveWriter writer;
        writer.Submit(dir.path() / "level", {1, 2});
        writer.Submit(dir.path() / "player", {3});
        writer.Submit(dir.path() / "missing" / "player", {4});
    }
    EXPECT_EQ(ReadBytes(dir.path() / "level"), (Bytes{1, 2}));
    EXPECT_EQ(ReadBytes(dir.path() / "player"), Bytes{3});
    const std::string failed = "Could not save " + (dir.path() / "missing" / "player").string() +
                               ": creating the temporary file";
    EXPECT_EQ(log.Count(LogLevel::Error, failed), 1);
}

TEST(SaveWriter, AWorldFlushesItsWriterWhenItEnds) {
    TempFolder dir;
    {
        World world;
        SaveWriter::Of(world).Submit(dir.path() / "level", {5});
        EXPECT_EQ(&SaveWriter::Of(world), SaveWriter::OfCurrentWorldIfAny());
    }
    EXPECT_EQ(ReadBytes(dir.path() / "level"), Bytes{5});
    EXPECT_EQ(SaveWriter::OfCurrentWorldIfAny(), nullptr);
}

// A timed save of an unchanged level writes nothing; anything that may have
// left the file not holding those bytes writes them again.
TEST(SaveWriter, BytesAlreadyInPlaceAreNotWrittenAgain) {
    TempFolder dir;
    const fs::path path = dir.path() / "level";
    SaveWriter writer;
    auto save = [&](Bytes bytes, DiskSync sync = DiskSync::On) {
        writer.Submit(path, std::move(bytes), sync);
        writer.Flush();
        return writer.stats().unchanged;
    };
    EXPECT_EQ(save({1, 2}, DiskSync::Off), 0u);
    EXPECT_EQ(save({1, 2}, DiskSync::Off), 1u) << "the same bytes again";
    EXPECT_EQ(save({1, 2}), 1u) << "written without a sync, now asked to sync";
    EXPECT_EQ(save({1, 2}), 2u);
    EXPECT_EQ(save({1, 3}), 2u) << "new bytes";

    fs::remove(path);
    EXPECT_EQ(save({1, 3}), 2u) << "the file was removed";
    EXPECT_EQ(ReadBytes(path), (Bytes{1, 3}));

    WriteBytes(path, {9, 9});  // another program, same size
    EXPECT_EQ(save({1, 3}), 2u) << "the file was changed";
    EXPECT_EQ(ReadBytes(path), (Bytes{1, 3}));
    EXPECT_EQ(writer.stats().files, 7u);
}

// kill -9 while the thread is writing a large file: what is under the real
// name is the old file, whole.
TEST(SaveWriter, AKillMidWriteLeavesTheOldFileWhole) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs fork(), which the browser build does not have";
#endif

    TempFolder dir;
    const fs::path path = dir.path() / "player";
    const Bytes old(100, 1);
    WriteBytes(path, old);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SaveWriter writer;
        writer.Submit(path, Bytes(std::size_t{64} << 20, 2));
        writer.Flush();
        ::_exit(0);
    }
    const fs::path temp = TemporaryPathFor(path);
    std::error_code ec;
    for (int i = 0; i < 10000 && !(fs::file_size(temp, ec) > (1u << 20)); ++i) ::usleep(1000);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write finished before the kill";
    EXPECT_EQ(ReadBytes(path), old);
}

}  // namespace
}  // namespace zapper

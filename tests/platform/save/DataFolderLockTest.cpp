// One game per data folder: the lock is exclusive until its holder lets go,
// and the leftovers of unfinished saves go, whoever wrote them.
#include "platform/save/DataFolderLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/core/Log.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace zapper::testing {
namespace {

namespace fs = std::filesystem;

// Both takes happen in one process. That is enough for a conflict, since flock() ties a lock to
// the open file and not to the process.
TEST(DataFolderLock, ASecondTakerIsRefusedUntilTheFirstLetsGo) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "emscripten's flock() always succeeds: a page has one game per file system";
#endif
    TempFolder dir;
    std::string error;
    std::optional<DataFolderLock> first = DataFolderLock::Take(dir.path(), error);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(DataFolderLock::Take(dir.path(), error));
    EXPECT_EQ(error, "another game is running on the data folder " + dir.path().string());
    // Destroying the holder is what releases the lock, so the next take succeeds.
    first.reset();
    EXPECT_TRUE(DataFolderLock::Take(dir.path(), error)) << error;

    // The folder is not created on demand: opening zapper.lock inside it fails, and the error
    // names that path.
    EXPECT_FALSE(DataFolderLock::Take(dir.path() / "missing", error));
    EXPECT_NE(error.find("cannot open " + (dir.path() / "missing" / "zapper.lock").string()),
              std::string::npos)
        << error;
}

TEST(DataFolderLock, EveryTemporaryFileLeftInTheFolderIsRemovedAndNothingElse) {
    CapturingLogSink log;
    TempFolder dir;
    // The first three end in ".tmp" and must go, with or without a number in the middle. "player"
    // and "tmp" have no such extension and stay.
    for (const char* name : {"player.tmp", "level.4242.tmp", "install-id.17.tmp", "player", "tmp"})
        std::ofstream(dir.path() / name) << "x";
    // The link itself must be removed, not the file it points to; the last check confirms that
    // "player" survives.
    fs::create_symlink(dir.path() / "player", dir.path() / "dangling.9.tmp");
    fs::create_directory(dir.path() / "folder.tmp");
    RemoveLeftoverTemporaryFiles(dir.path());
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no particular order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"folder.tmp", "player", "tmp"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, (dir.path() / "install-id.17.tmp").string()));
    EXPECT_TRUE(fs::exists(dir.path() / "player"));
}

}  // namespace
}  // namespace zapper::testing

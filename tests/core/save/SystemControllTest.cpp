/*
 * Saves and loads the level and player slots through SystemControll in a real folder, and checks
 * the files and the log together. SaveLevel and SavePlayer return nothing that the tests use, so a
 * failed save is recognised by its log entry. A failed load gives an empty result and one error
 * that names the file. The tests cover missing, damaged, swapped and blocked files, and a process
 * killed in the middle of a save.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "core/SaveRecords.h"
#include "core/SystemControll.h"
#include "platform/core/Log.h"
#include "platform/save/DataDirectory.h"
#include "platform/save/DataFolderLock.h"
#include "platform/save/WholeFile.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace zapper {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// Each test gets its own data folder and a log to look at.
class SystemControllTest : public ::testing::Test {
  protected:
    // The data folder is a setting shared by the whole process, so it is set before each test and
    // cleared afterwards. TearDown runs before the members are destroyed, so the setting is gone
    // before folder_ is.
    void SetUp() override { SetDataDirectory(folder_.path()); }
    void TearDown() override { SetDataDirectory({}); }

    fs::path Level() const { return folder_.path() / "level"; }
    fs::path Player() const { return folder_.path() / "player"; }
    // Counts errors of any wording. Tests pair it with a search for the expected text, so an extra
    // error that nobody asked about also fails them.
    int Errors() const {
        int n = 0;
        for (const LogEntry& e : log_.Entries()) n += e.level == LogLevel::Error;
        return n;
    }

    static PlayerData SomePlayer() {
        return PlayerData(std::vector<PowerButton>{{0, "Skill_01", true}, {1, "Skill_02", false}},
                          std::vector<Skin>{{"Skin_00", true, 0}, {"Skin_01", true, 1}},
                          {"Skin_01", true, 1});
    }

    testing::TempFolder folder_;
    CapturingLogSink log_;
};

TEST_F(SystemControllTest, FirstRunLogsWhereTheSaveWasLookedFor) {
    EXPECT_FALSE(SystemControll::LoadLevel());
    EXPECT_FALSE(SystemControll::LoadPlayer());
    EXPECT_EQ(log_.Count(LogLevel::Error, "Save file not found in " + Level().string()), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "Save file not found in " + Player().string()), 1);
    EXPECT_EQ(Errors(), 2);
}

TEST_F(SystemControllTest, LoadsWhatWasSaved) {
    const PlayerData player = SomePlayer();
    SystemControll::SavePlayer(player);
    SystemControll::SaveLevel(LevelData("", true));
    EXPECT_EQ(SystemControll::LoadPlayer(), player);
    std::optional<LevelData> level = SystemControll::LoadLevel();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->nameScene, std::optional<std::string>(""));  // empty, not null
    EXPECT_TRUE(level->isGameMute);
    EXPECT_EQ(Errors(), 0);
    EXPECT_FALSE(fs::exists(TemporaryPathFor(Player())));
}

TEST_F(SystemControllTest, ASecondSaveReplacesTheFirst) {
    // The first name is longer on purpose: if the second save only wrote over the start of the
    // file, the old tail would remain and the byte comparison below would fail.
    SystemControll::SaveLevel(LevelData("A much longer scene name than the next", false));
    SystemControll::SaveLevel(LevelData("Level 2", false));
    EXPECT_EQ(SystemControll::LoadLevel(), LevelData("Level 2", false));
    EXPECT_EQ(ReadBytes(Level()), EncodeSave(LevelData("Level 2", false)));
}

// A readable stream of the wrong kind is reported like a damaged file: one
// error naming the slot and what it held.
TEST_F(SystemControllTest, ARecordOfTheWrongKindLoadsAsNothingWithOneError) {
    SystemControll::SaveLevel(LevelData("Level 3", false));
    SystemControll::SavePlayer(SomePlayer());
    // A rename replaces an existing target, so swapping the two files needs a third name to keep
    // the level save from being lost.
    fs::rename(Level(), folder_.path() / "swap");
    fs::rename(Player(), Level());
    fs::rename(folder_.path() / "swap", Player());
    EXPECT_FALSE(SystemControll::LoadLevel());
    EXPECT_FALSE(SystemControll::LoadPlayer());
    EXPECT_EQ(log_.Count(LogLevel::Error, "Save file " + Level().string() +
                                              " holds class PlayerData instead of a LevelData"),
              1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "Save file " + Player().string() +
                                              " holds class LevelData instead of a PlayerData"),
              1);

    WriteBytes(Level(), testing::Vector("other-string-root.bin"));
    WriteBytes(Player(),
               testing::Vector("player-null-arrays.bin"));  // a null worn skin name is fine
    EXPECT_FALSE(SystemControll::LoadLevel());
    EXPECT_TRUE(SystemControll::LoadPlayer());
    EXPECT_EQ(log_.Count(LogLevel::Error, Level().string() + " holds a string instead of"), 1);
    // Two errors from the swapped files and one from the string root; the player file with null
    // arrays loads without adding any.
    EXPECT_EQ(Errors(), 3);
}

TEST_F(SystemControllTest, AnUnreadableSaveLoadsAsNothingWithOneError) {
    const auto damaged = testing::Vector("damaged-truncated-player.bin");
    WriteBytes(Player(), damaged);
    EXPECT_FALSE(SystemControll::LoadPlayer());
    EXPECT_EQ(log_.Count(LogLevel::Error, "Save file " + Player().string() + " is damaged at byte"),
              1);
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(ReadBytes(Player()), damaged);  // left for support to look at

    // A directory in the level's place exists but cannot be read as a file, so the error differs
    // from the one for a missing save.
    fs::create_directory(Level());
    EXPECT_FALSE(SystemControll::LoadLevel());
    EXPECT_EQ(log_.Count(LogLevel::Error,
                         "Cannot read save file " + Level().string() + ": not a regular file"),
              1);
    EXPECT_EQ(Errors(), 2);
}

// The game dies in the middle of writing a save (here: killed by SIGXFSZ
// once the temporary file reaches 64 bytes). The old save must still load,
// and the next save must clear the leftover and succeed.
TEST_F(SystemControllTest, ASaveInterruptedBeforeTheRenameLeavesTheOldOne) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs fork(), which the browser build does not have";
#endif

    const PlayerData old = SomePlayer();
    SystemControll::SavePlayer(old);
    // The save is cut off in a child process, so that the signal ends the child and the test can
    // go on to inspect what it left.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set in the child only, so the parent can still write files of full size. The zero core
        // limit keeps the killed child from leaving a core dump.
        rlimit noCore{0, 0}, limit{64, 64};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // This record must encode to more than 64 bytes, or the limit is never reached. The child
        // would then exit normally and the signal check in the parent would stop the test.
        SystemControll::SavePlayer(PlayerData(std::nullopt, std::nullopt, {"Skin_09", true, 9}));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not cut off";
    // The cut-off process's temporary file, named after it.
    fs::path leftover = Player();
    // The child's process id is part of the name: for the player slot and id 4321 it is
    // player.4321.tmp.
    leftover += "." + std::to_string(child) + ".tmp";
    EXPECT_EQ(fs::file_size(leftover), 64u);

    // The child died while writing its temporary file, before the rename, so the player file still
    // holds the record saved before the fork.
    EXPECT_EQ(SystemControll::LoadPlayer(), old);
    const PlayerData next(std::nullopt, std::vector<Skin>{}, {"Skin_00", true, 0});
    SystemControll::SavePlayer(next);
    EXPECT_EQ(SystemControll::LoadPlayer(), next);
    EXPECT_FALSE(fs::exists(TemporaryPathFor(Player())));
    // What the next game start clears.
    RemoveLeftoverTemporaryFiles(Player().parent_path());
    EXPECT_FALSE(fs::exists(leftover));
    // Covers the parent only. The child logged into its own copy of the memory, which ended with
    // it.
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SystemControllTest, AFailedSaveLogsTheFileAndWhy) {
    fs::create_directory(Level());
    // With a file inside, the directory is not empty, so the finished temporary file cannot be
    // renamed over it. The expected message names that step, which shows that the writing before
    // it went through.
    WriteBytes(Level() / "blocker", {1});
    SystemControll::SaveLevel(LevelData("Level 1", false));
    EXPECT_EQ(log_.Count(LogLevel::Error, "Could not save " + Level().string() + ": renaming"), 1);
}

}  // namespace
}  // namespace zapper

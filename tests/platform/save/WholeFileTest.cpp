#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/save/WholeFile.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace zapper {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

TEST(WholeFile, ReplacesAndLeavesNoTemporaryFile) {
    TempFolder dir;
    const auto path = dir.path() / "save";
    std::string error;
    // A throwaway folder's replace removes the old file before its rename:
    // the new contents are in place all the same, with nothing left over.
    for (DiskSync sync : {DiskSync::On, DiskSync::Off}) {
        ASSERT_TRUE(ReplaceWholeFile(path, Bytes{1, 2, 3}, error, nullptr, sync)) << error;
        ASSERT_TRUE(ReplaceWholeFile(path, Bytes{4, 5}, error, nullptr, sync)) << error;
        EXPECT_EQ(ReadBytes(path), (Bytes{4, 5}));
        EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(path)));
        std::filesystem::remove(path);
    }
    // Another process writing the same file uses a temporary file of its own.
    EXPECT_EQ(TemporaryPathFor(path), dir.path() / ("save." + std::to_string(::getpid()) + ".tmp"));
}

TEST(WholeFile, RemovesATemporaryFileLeftByACrash) {
    TempFolder dir;
    const auto path = dir.path() / "save";
    WriteBytes(path, {1});
    WriteBytes(TemporaryPathFor(path), {9, 9});
    CapturingLogSink log;
    std::string error;
    ASSERT_TRUE(ReplaceWholeFile(path, Bytes{2}, error)) << error;
    EXPECT_EQ(ReadBytes(path), Bytes{2});
    EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(path)));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, TemporaryPathFor(path).string()));
}

TEST(WholeFile, AFailedReplaceLeavesTheOldFileAndNoTemporary) {
    TempFolder dir;
    std::string error;
    EXPECT_FALSE(ReplaceWholeFile(dir.path() / "missing" / "save", Bytes{1}, error));
    EXPECT_NE(error.find("creating the temporary file"), std::string::npos) << error;

    // The rename fails when a non-empty folder sits where the file goes.
    const auto blocked = dir.path() / "blocked";
    std::filesystem::create_directory(blocked);
    WriteBytes(blocked / "inside", {7});
    EXPECT_FALSE(ReplaceWholeFile(blocked, Bytes{1}, error));
    EXPECT_NE(error.find("renaming over the old file"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(blocked / "inside"), Bytes{7});
    EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(blocked)));
}

// A full disk mid-write: the file size limit makes write() fail with EFBIG
// part way through. Run in a child so the limit binds nothing else.
TEST(WholeFile, ADiskFullMidWriteLeavesTheOldFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs fork(), which the browser build does not have";
#endif

    TempFolder dir;
    const auto path = dir.path() / "save";
    const Bytes old(40, 1);
    WriteBytes(path, old);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        bool ok = ReplaceWholeFile(path, Bytes(1000, 2), error);
        bool toldWhy = error.find("writing the temporary file") != std::string::npos;
        ::_exit(!ok && toldWhy ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail, or not with a reason";
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(path)));
}

TEST(WholeFile, ReadsWithinABound) {
    TempFolder dir;
    const auto path = dir.path() / "save";
    EXPECT_EQ(ReadWholeFile(path, 10).status, FileRead::Status::NotFound);

    WriteBytes(path, Bytes(10, 3));
    FileRead read = ReadWholeFile(path, 10);
    EXPECT_EQ(read.status, FileRead::Status::Ok);
    EXPECT_EQ(read.bytes, Bytes(10, 3));

    read = ReadWholeFile(path, 9);
    EXPECT_EQ(read.status, FileRead::Status::Failed);
    EXPECT_NE(read.error.find("larger than the 9 bytes"), std::string::npos) << read.error;
    EXPECT_TRUE(read.bytes.empty());

    read = ReadWholeFile(dir.path(), 10);
    EXPECT_EQ(read.status, FileRead::Status::Failed);
    EXPECT_EQ(read.error, "not a regular file but a folder");
}

// Runs `body` in a child process and answers its exit status, or -1 when it
// did not exit (a hang ends with SIGALRM after 5 s instead of stalling the suite).
template <class Body>
int InChild(Body body) {
    pid_t child = ::fork();
    if (child == 0) {
        ::alarm(5);
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(WholeFile, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs fork(), which the browser build does not have";
#endif

    TempFolder dir;
    const auto path = dir.path() / "save";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    int status = InChild([&] {
        FileRead read = ReadWholeFile(path, 10);
        return read.status == FileRead::Status::Failed &&
                       read.error == "not a regular file but a named pipe"
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0) << "the read hung or did not refuse the pipe";
}

// A data folder on a read-only file system, where unlink fails even for a
// file that does not exist. Needs a mount of its own (root here and in CI).
TEST(WholeFile, AReadOnlyFolderSaysTheTemporaryFileCouldNotBeCreated) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs fork(), which the browser build does not have";
#endif

    TempFolder dir;
    const auto path = dir.path() / "save";
    int status = InChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", dir.path().c_str(), "tmpfs", MS_RDONLY, nullptr) != 0)
            return 77;
        std::string error;
        if (ReplaceWholeFile(path, Bytes{1}, error)) return 1;
        const std::string expected =
            "creating the temporary file " + TemporaryPathFor(path).string() + ": ";
        return error.rfind(expected, 0) == 0 && error.find("Read-only") != std::string::npos ? 0
                                                                                             : 2;
    });
    if (status == 77) GTEST_SKIP() << "no private mount allowed here";
    EXPECT_EQ(status, 0) << "the message does not say the temporary file could not be created";
}

}  // namespace
}  // namespace zapper

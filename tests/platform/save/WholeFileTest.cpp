#include <gtest/gtest.h>
#include <sys/resource.h>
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
    ASSERT_TRUE(ReplaceWholeFile(path, Bytes{1, 2, 3}, error)) << error;
    ASSERT_TRUE(ReplaceWholeFile(path, Bytes{4, 5}, error)) << error;
    EXPECT_EQ(ReadBytes(path), (Bytes{4, 5}));
    EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(path)));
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
    EXPECT_EQ(read.error, "not a regular file");
}

}  // namespace
}  // namespace zapper

// Replays the fuzz target's seeds and every kept crash input through the
// same checks the fuzz target makes, so each run of the tests guards them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "fuzz/NrbfFuzzCheck.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace zapper {
namespace {

namespace fs = std::filesystem;

int ReplayFolder(const fs::path& folder) {
    int replayed = 0;
    if (!fs::is_directory(folder)) return 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
        EXPECT_EQ(CheckNrbfInput(testing::ReadBytes(entry.path())), "") << entry.path();
        ++replayed;
    }
    return replayed;
}

TEST(FuzzCorpusReplay, SeedsAndKeptCrashesKeepEveryProperty) {
    EXPECT_GE(ReplayFolder(testing::TestDataPath("nrbf")), 11);
    ReplayFolder(testing::TestDataPath("fuzz-crashes"));
}

// The inputs a fuzzing run found (scripts/fuzz keeps them in build/fuzz/corpus);
// scripts/test names the folder in ZAPPER_FUZZ_CORPUS when there is one, so
// they are replayed without clang, under whatever sanitizers the build has.
TEST(FuzzCorpusReplay, TheGeneratedCorpusKeepsEveryProperty) {
    const char* folder = std::getenv("ZAPPER_FUZZ_CORPUS");
    if (!folder || !*folder) GTEST_SKIP() << "ZAPPER_FUZZ_CORPUS names no folder";
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    ReplayFolder(folder);
}

}  // namespace
}  // namespace zapper

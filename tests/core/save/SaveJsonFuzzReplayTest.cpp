// Replays the seeds and kept crash inputs of the fuzz target for the JSON
// `zapper save put` takes through the checks the target makes.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/JsonFuzzChecks.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace zapper {
namespace {

namespace fs = std::filesystem;

TEST(FuzzCorpusReplay, SaveJsonSeedsAndKeptCrashesKeepEveryProperty) {
    int replayed = 0;
    for (const char* folder : {"save-json", "fuzz-crashes/save-json"}) {
        const fs::path dir = testing::TestDataPath(folder);
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
            EXPECT_EQ(CheckSavePutInput(testing::ReadBytes(entry.path())), "") << entry.path();
            ++replayed;
        }
    }
    EXPECT_GE(replayed, 4);
}

}  // namespace
}  // namespace zapper

// Replays the content JSON fuzz target's seeds and kept crash inputs through
// the checks the target makes.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/JsonFuzzChecks.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace zapper {
namespace {

namespace fs = std::filesystem;

TEST(FuzzCorpusReplay, ContentJsonSeedsAndKeptCrashesKeepEveryProperty) {
    int replayed = 0;
    for (const char* folder : {"content-json", "fuzz-crashes/content-json"}) {
        const fs::path dir = testing::TestDataPath(folder);
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
            EXPECT_EQ(CheckContentJsonInput(testing::ReadBytes(entry.path())), "") << entry.path();
            ++replayed;
        }
    }
    EXPECT_GE(replayed, 6);
}

}  // namespace
}  // namespace zapper

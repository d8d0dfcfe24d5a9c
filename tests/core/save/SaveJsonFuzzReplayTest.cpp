// Replays the seeds and kept crash inputs of the fuzz target for the JSON
// `zapper save put` takes through the checks the target makes.
#include <gtest/gtest.h>

#include "fuzz/JsonFuzzChecks.h"
#include "tests/support/FuzzReplay.h"

namespace zapper {
namespace {

TEST(SaveJsonFuzzReplay, SaveJsonSeedsAndKeptCrashesKeepEveryProperty) {
    const int replayed =
        testing::ReplayFuzzInputs({"save-json", "fuzz-crashes/save-json"},
                                  [](const auto& bytes) { return CheckSavePutInput(bytes); });
    EXPECT_GE(replayed, 4);
}

}  // namespace
}  // namespace zapper

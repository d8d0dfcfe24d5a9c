// Replays the content JSON fuzz target's seeds and kept crash inputs through
// the checks the target makes.
#include <gtest/gtest.h>

#include "fuzz/JsonFuzzChecks.h"
#include "tests/support/FuzzReplay.h"

namespace zapper {
namespace {

TEST(ContentJsonFuzzReplay, ContentJsonSeedsAndKeptCrashesKeepEveryProperty) {
    const int replayed =
        testing::ReplayFuzzInputs({"content-json", "fuzz-crashes/content-json"},
                                  [](const auto& bytes) { return CheckContentJsonInput(bytes); });
    EXPECT_GE(replayed, 6);
}

}  // namespace
}  // namespace zapper

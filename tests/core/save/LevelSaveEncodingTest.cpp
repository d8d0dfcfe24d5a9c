// The level's own encoder, which the timed auto-save uses to stay off the
// heap, writes byte for byte what the general encoder writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SaveRecords.h"

namespace zapper {
namespace {

TEST(LevelSaveEncoding, MatchesTheGeneralEncoderAndReusesItsBuffer) {
    const LevelData cases[] = {
        {"Level 1", false},
        {"Level 216", true},
        {std::nullopt, true},
        {"", false},
        {std::string(200, 'x'), false},  // a two-byte length
        {"Niveau é", true},
    };
    std::vector<std::uint8_t> out = {0xde, 0xad};  // left over from a save before
    for (const LevelData& level : cases) {
        SCOPED_TRACE(level.nameScene.value_or("(null)"));
        ASSERT_TRUE(EncodeLevelSave(level, out));
        std::optional<std::vector<std::uint8_t>> general = EncodeSave(level);
        ASSERT_TRUE(general);
        EXPECT_EQ(out, *general);
    }
}

}  // namespace
}  // namespace zapper

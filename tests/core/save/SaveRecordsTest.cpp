/*
 * Checks how save records are turned into bytes and back. Reference files with known contents are
 * decoded in two ways, through a parsed tree and straight from the bytes, and both must give the
 * same record. Files marked as the game's own must also be reproduced byte for byte by the
 * encoder. Random records then go through the same round trip, and patched files show which
 * changes of names and types make the tree binding refuse a readable stream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/SaveDecoder.h"
#include "core/SaveRecords.h"
#include "platform/save/NrbfReader.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace zapper {
namespace {

using testing::Vector;
using Bytes = std::vector<std::uint8_t>;

// The way through the tree: parse first, then bind. An empty result can mean unreadable bytes or a
// readable stream that is no save, so tests that must tell these apart call the two steps
// themselves.
std::optional<SaveRecord> Decode(const Bytes& bytes) {
    std::optional<nrbf::Value> root = nrbf::Read(bytes);
    return root ? SaveRecordFromNrbf(*root) : std::nullopt;
}

std::vector<PowerButton> Skills(bool b1, bool b2) {
    return {
        {0, "Skill_01", b1}, {1, "Skill_02", b2}, {2, "Skill_03", false}, {3, "Skill_04", false}};
}

std::vector<Skin> Skins(bool s2) {
    return {{"Skin_00", true, 0}, {"Skin_01", false, 1}, {"Skin_02", s2, 2}, {"Skin_03", false, 3}};
}

// An empty record means that the file must not decode as a save. gameLibrary may be true only
// where there is a record, because the test then encodes it without checking.
struct VectorCase {
    const char* file;
    std::optional<SaveRecord> record;
    bool gameLibrary;  // written by the game's library name: our writer reproduces it
};

std::vector<VectorCase> VectorCases() {
    // Shared by two files that differ in library name, so both must decode to equal records
    // although only one is compared with our encoder's bytes.
    const PlayerData mixed(Skills(true, true), Skins(true), {"Skin_02", true, 2});
    return {
        {"level-7.bin", LevelData("Level 7", false), true},
        {"level-empty-muted.bin", LevelData("", true), true},
        {"player-first-run.bin",
         PlayerData(Skills(false, false), Skins(false), {"Skin_00", true, 0}), true},
        {"player-mixed.bin", mixed, true},
        {"player-null-arrays.bin", PlayerData(std::nullopt, std::nullopt, {std::nullopt, false, 0}),
         true},
        {"player-empty-arrays.bin",
         PlayerData(std::vector<PowerButton>{}, std::vector<Skin>{}, {"Skin_00", true, 0}), true},
        {"player-mixed-other-library.bin", mixed, false},
        {"player-equal-names-other-library.bin",
         PlayerData(std::vector<PowerButton>{},
                    std::vector<Skin>{{"Skin_00", true, 0}, {"Skin_00", false, 1}},
                    {std::nullopt, false, 0}),
         false},
        {"other-string-root.bin", std::nullopt, false},
        {"other-int-array-root.bin", std::nullopt, false},
        {"damaged-truncated-player.bin", std::nullopt, false},
    };
}

TEST(SaveRecords, ReadsEveryReferenceStreamAndWritesTheGameOnesBack) {
    for (const VectorCase& c : VectorCases()) {
        const Bytes bytes = Vector(c.file);
        // Stops on a vector without bytes, which could otherwise pass for one of the files that
        // are expected to give no record.
        ASSERT_FALSE(bytes.empty()) << c.file;
        EXPECT_EQ(Decode(bytes), c.record) << c.file;
        if (c.gameLibrary) {
            EXPECT_EQ(EncodeSave(*c.record), bytes) << c.file;
        }
    }
}

TEST(SaveRecords, NullAndEmptyTextStayApart) {
    const LevelData empty("", false);
    const LevelData null(std::nullopt, false);
    EXPECT_EQ(Decode(*EncodeSave(empty)), SaveRecord(empty));
    EXPECT_EQ(Decode(*EncodeSave(null)), SaveRecord(null));
}

// Random records: names empty, null, ASCII or not, arrays null, empty or long.
class RecordMaker {
  public:
    explicit RecordMaker(unsigned seed) : rng_(seed) {}

    std::optional<std::string> Name() {
        static const char* const kParts[] = {"",  "Skin_07", "Уровень 3", "皮肤",
                                             "🚀", "é",       "\t\"\\"};
        // One name in eight is null. The others join up to three parts, so an empty name comes
        // from drawing no parts or only the empty one.
        if (Pick(8) == 0) return std::nullopt;
        std::string name;
        for (int n = Pick(4); n > 0; --n) name += kParts[Pick(std::size(kParts))];
        return name;
    }
    std::int32_t Int() {
        return std::uniform_int_distribution<std::int32_t>(INT32_MIN, INT32_MAX)(rng_);
    }
    bool Flag() { return Pick(2) == 1; }
    Skin MakeSkin() { return {Name(), Flag(), Int()}; }

    template <class T, class Make>
    std::optional<std::vector<T>> List(Make make) {
        if (Pick(5) == 0) return std::nullopt;
        std::vector<T> items;
        // One list in six has 40 items. Otherwise a second draw gives 0 to 5, so empty lists occur
        // beside the null ones above.
        for (int n = Pick(6) == 0 ? 40 : Pick(6); n > 0; --n) items.push_back(make());
        return items;
    }

    SaveRecord Record() {
        if (Flag()) return LevelData(Name(), Flag());
        return PlayerData(List<PowerButton>([&] { return PowerButton(Int(), Name(), Flag()); }),
                          List<Skin>([&] { return MakeSkin(); }), MakeSkin());
    }

  private:
    // Gives a number from 0 to n - 1, so n must be at least 1.
    int Pick(std::size_t n) { return std::uniform_int_distribution<int>(0, int(n) - 1)(rng_); }
    std::mt19937 rng_;
};

// Every save the game or .NET writes binds straight from its bytes, to the
// record the tree gives; what is not a save does not.
TEST(SaveRecords, TheGameAndNetSavesBindStraightFromTheirBytes) {
    for (const VectorCase& c : VectorCases()) {
        const Bytes bytes = Vector(c.file);
        EXPECT_EQ(DecodeSaveDirect(bytes), c.record) << c.file;
        EXPECT_EQ(DecodeSave(bytes), c.record) << c.file;
    }
    // The same object serves both calls. The first leaves damaged true, so the second passes only
    // if it sets the field again: that stream is intact but holds something other than a save.
    SaveDecodeFailure failure;
    EXPECT_FALSE(DecodeSave(Vector("damaged-truncated-player.bin"), &failure));
    EXPECT_TRUE(failure.damaged);
    EXPECT_FALSE(DecodeSave(Vector("other-int-array-root.bin"), &failure));
    EXPECT_FALSE(failure.damaged);
    EXPECT_EQ(failure.holds, "an array");
}

TEST(SaveRecords, RandomRecordsRoundTrip) {
    // The fixed seed repeats the same records on each run of a build, so the number in a failure
    // message leads back to the record.
    RecordMaker make(20240601);
    for (int i = 0; i < 500; ++i) {
        const SaveRecord record = make.Record();
        std::optional<Bytes> bytes = EncodeSave(record);
        ASSERT_TRUE(bytes) << "record " << i;
        std::optional<SaveRecord> back = Decode(*bytes);
        ASSERT_EQ(back, record) << "record " << i;
        ASSERT_EQ(DecodeSaveDirect(*bytes), record) << "record " << i;
        // Encodes the decoded copy, not the original, so anything lost on the way through would
        // change the bytes.
        EXPECT_EQ(EncodeSave(*back), bytes) << "record " << i;
    }
}

Bytes B(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Overwrites the first match in place. Both patterns must have the same length, since a shorter or
// longer one would leave old bytes behind or run over the ones that follow.
Bytes Patched(const char* file, const Bytes& from, const Bytes& to) {
    Bytes bytes = Vector(file);
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    EXPECT_NE(at, bytes.end()) << file;
    if (at != bytes.end()) std::copy(to.begin(), to.end(), at);
    return bytes;
}

// Streams that read fine but whose classes are not laid out like the game's.
TEST(SaveRecords, BindsByClassNameAndMemberLayoutOnly) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Names are patched together with their length byte where that helps to find the right place:
    // 9 for LevelData, 4 for Skin. Patterns with zero bytes are written as byte lists, because a
    // string literal passed to B would end at the first zero.
    const Case cases[] = {
        {"another class name", Patched("level-7.bin", B("\x09LevelData"), B("\x09LevelDatb"))},
        {"a renamed member", Patched("level-7.bin", B("nameScene"), B("nameScenf"))},
        {"a Byte mute flag", Patched("level-7.bin", {1, 0, 1, 2}, {1, 0, 2, 2})},
        {"a renamed array type", Patched("player-mixed.bin", B("Skin[]"), B("Skim[]"))},
        {"an unsigned texture index",
         Patched("player-mixed.bin", {1, 0, 0, 1, 8, 2}, {1, 0, 0, 1, 15, 2})},
        {"an array of another element class",
         Patched("player-mixed.bin", B("\x04\x04Skin\x02"), B("\x04\x04Skip\x02"))},
    };
    for (const Case& c : cases) {
        std::optional<nrbf::Value> root = nrbf::Read(c.bytes);
        // The stream must still parse, so that the refusal below comes from the binding and not
        // from the reader.
        ASSERT_TRUE(root) << c.name << ": should still be a readable stream";
        EXPECT_FALSE(SaveRecordFromNrbf(*root)) << c.name;
    }
}

}  // namespace
}  // namespace zapper

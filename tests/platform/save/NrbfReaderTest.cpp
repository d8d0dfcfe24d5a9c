/*
 * Checks that Read() turns a serialized stream into a tree of values, and that it refuses
 * malformed input with a reason and an offset inside that input. Good streams come from files in
 * the test data. Bad ones are made either by patching a few bytes of such a file or by assembling
 * records with StreamBuilder. Most refusals pass through ExpectRefused(), which compares part of
 * the reason, so a case must fail for the intended cause and not through some side effect of the
 * patch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/save/NrbfReader.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace zapper::nrbf {
namespace {

using testing::StreamBuilder;
using testing::Vector;
using Bytes = std::vector<std::uint8_t>;

// Each of these must be a complete, readable stream: the truncation test first reads it whole and
// then cuts it at every length.
const char* const kVectors[] = {
    "level-7.bin",
    "level-empty-muted.bin",
    "player-first-run.bin",
    "player-mixed.bin",
    "player-null-arrays.bin",
    "player-empty-arrays.bin",
    "player-mixed-other-library.bin",
    "player-equal-names-other-library.bin",
    "other-string-root.bin",
    "other-int-array-root.bin",
};

// Takes text up to the first zero byte, as a literal converts to std::string that way. Patterns
// containing zeros are therefore written as byte lists.
Bytes B(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// The vector with the first occurrence of `from` replaced by `to`.
Bytes Patched(const char* file, const Bytes& from, const Bytes& to) {
    Bytes bytes = Vector(file);
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    // A missing pattern marks the test as failed but does not stop it, because ASSERT macros need
    // a function returning void. The next line then keeps the end iterator away from erase().
    EXPECT_NE(at, bytes.end()) << file << ": pattern not found";
    if (at == bytes.end()) return bytes;
    // erase() returns the position after the gap, still valid for the insert. The replacement may
    // differ in length from the pattern, so everything behind it can shift.
    at = bytes.erase(at, at + static_cast<std::ptrdiff_t>(from.size()));
    bytes.insert(at, to.begin(), to.end());
    return bytes;
}

TEST(NrbfReader, ReadsRootsThatAreNotClasses) {
    std::optional<Value> text = Read(Vector("other-string-root.bin"));
    ASSERT_TRUE(text);
    ASSERT_NE(text->AsString(), nullptr);
    EXPECT_EQ(*text->AsString(), "Level 7");

    std::optional<Value> numbers = Read(Vector("other-int-array-root.bin"));
    ASSERT_TRUE(numbers && numbers->AsArray());
    const ArrayObject& a = *numbers->AsArray();
    EXPECT_EQ(a.elementType, TypeInfo::Primitive(PrimitiveType::Int32));
    ASSERT_EQ(a.elements.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.elements[i].AsPrimitive()->AsInt32(), i + 1);
}

TEST(NrbfReader, ResolvesReferencesIntoATree) {
    std::optional<Value> root = Read(Vector("player-mixed.bin"));
    ASSERT_TRUE(root && root->AsObject());
    const ClassObject& player = *root->AsObject();
    EXPECT_EQ(player.info->name, "PlayerData");
    EXPECT_EQ(player.info->library,
              "Zapper, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    ASSERT_EQ(player.values.size(), 3u);
    const ArrayObject* skins = player.values[1].AsArray();
    ASSERT_TRUE(skins);
    ASSERT_EQ(skins->elements.size(), 4u);
    const ClassObject* current = player.values[2].AsObject();
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->info->valueType);
    // skinList[2] names its skin by a reference to currentSkin's string record.
    const std::string* referenced = skins->elements[2].AsObject()->values[0].AsString();
    ASSERT_TRUE(referenced);
    EXPECT_EQ(*referenced, "Skin_02");
    // Compares addresses, not text: a string reached by reference is the same string object in
    // both places. Arrays do not have this freedom, as the "shared array" case further down shows.
    EXPECT_EQ(referenced, current->values[0].AsString());
    // Later skins reuse the first Skin's class record.
    EXPECT_EQ(skins->elements[3].AsObject()->info, current->info);
}

TEST(NrbfReader, RefusesEveryTruncation) {
    for (const char* file : kVectors) {
        Bytes full = Vector(file);
        ASSERT_FALSE(full.empty()) << file;
        // Without this check a file that never reads would pass the loop below for the wrong
        // reason.
        ASSERT_TRUE(Read(full)) << file;
        // Covers every proper prefix, from no bytes to all but the last. Even a stream lacking
        // only its end record must be refused.
        for (std::size_t n = 0; n < full.size(); ++n) {
            ReadError error;
            Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_FALSE(Read(cut, &error)) << file << " cut to " << n << " bytes";
            EXPECT_FALSE(error.reason.empty()) << file << " cut to " << n;
            EXPECT_LE(error.offset, n) << file << " cut to " << n;
        }
    }
    ReadError error;
    EXPECT_FALSE(Read(Vector("damaged-truncated-player.bin"), &error));
    EXPECT_NE(error.reason.find("end"), std::string::npos) << error.reason;
}

struct Hostile {
    const char* name;
    Bytes bytes;
    const char* reason;  // a part of the reason the reader must give
};

// Each case must fail, give a reason containing the expected part, and report an offset no further
// than the end of its input. EXPECT is used throughout so that one bad case does not hide the
// rest.
void ExpectRefused(const std::vector<Hostile>& cases) {
    for (const Hostile& c : cases) {
        ReadError error;
        EXPECT_FALSE(Read(c.bytes, &error)) << c.name;
        EXPECT_NE(error.reason.find(c.reason), std::string::npos)
            << c.name << ": reason was \"" << error.reason << "\"";
        EXPECT_LE(error.offset, c.bytes.size()) << c.name;
    }
}

TEST(NrbfReader, RefusesHugeLengthsAndCounts) {
    // The class name with its length byte, then the member count 2 in little-endian order.
    // withCount() changes the highest byte only, so 0x7f gives 0x7f000002 = 2130706434 and 0xff
    // gives a negative count.
    const Bytes levelName = {0x09, 'L', 'e', 'v', 'e', 'l', 'D', 'a', 't', 'a', 0x02, 0, 0, 0};
    auto withCount = [&](std::uint8_t top) {
        Bytes b = levelName;
        b.back() = top;
        return b;
    };
    // One array record: code 7, id 3 in four bytes, the shape at index 5, the rank at 6 to 9 and
    // the length 4 at 10 to 13. Setting index 13 to 0x7f makes the length 0x7f000004 = 2130706436.
    const Bytes skillsArray = {0x07, 3, 0, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0};
    auto arrayWith = [&](std::size_t at, std::uint8_t value) {
        Bytes b = skillsArray;
        b[at] = value;
        return b;
    };
    // Lengths of strings are varints with seven bits per byte, so ff ff ff ff 07 means 2^31-1 and
    // a sixth byte is already invalid. The primitive array in the last case claims 0x40000000
    // Int32 values; at four bytes each that is 2^32 bytes, a product that becomes 0 in 32-bit
    // arithmetic.
    ExpectRefused({
        {"string length past the end", Patched("level-7.bin", B("\x07Level 7"), B("\x7fLevel 7")),
         "runs past the end"},
        {"library name length as a long varint",
         Patched("level-7.bin", B("\x3dZapper"), B("\xff\xff\xff\xff\x07Zapper")),
         "runs past the end"},
        {"string length of six varint bytes",
         Patched("level-7.bin", B("\x07Level 7"), B("\x80\x80\x80\x80\x80\x07Level 7")),
         "not a valid number"},
        {"member count 2^31-1", Patched("level-7.bin", levelName, withCount(0x7f)),
         "member count 2130706434 is more than"},
        {"negative member count", Patched("level-7.bin", levelName, withCount(0xff)),
         "negative member count"},
        {"array length 2^31-1", Patched("player-mixed.bin", skillsArray, arrayWith(13, 0x7f)),
         "array length 2130706436 is more than"},
        {"array of rank 2", Patched("player-mixed.bin", skillsArray, arrayWith(6, 2)),
         "unsupported array shape 0 of rank 2"},
        {"jagged array", Patched("player-mixed.bin", skillsArray, arrayWith(5, 1)),
         "unsupported array shape 1 of rank 1"},
        {"primitive array longer than the stream",
         Patched("other-int-array-root.bin", {0x03, 0, 0, 0, 0x08}, {0x00, 0, 0, 0x40, 0x08}),
         "does not fit"},
    });
}

TEST(NrbfReader, RefusesWrongRecordCodes) {
    std::vector<Hostile> cases;
    // In place of the root class record, and in place of its string member.
    const Bytes rootClass = {0x05, 0x01, 0, 0, 0, 0x09, 'L'};
    // The string record with id 3. The length 7 and the first letter are included to tie the
    // pattern to "Level 7".
    const Bytes member = {0x06, 0x03, 0, 0, 0, 0x07, 'L'};
    for (std::uint8_t code : {0, 2, 3, 8, 9, 10, 13, 14, 18, 21, 22, 0x7f, 0xff}) {
        Bytes top = rootClass;
        top[0] = code;
        cases.push_back({"root record", Patched("level-7.bin", rootClass, top), ""});
    }
    // Codes 9 and 10, a reference and a null, are refused as a root but missing here, because a
    // string member may hold either. Code 8, the typed primitive, has its own case below.
    for (std::uint8_t code : {0, 2, 3, 4, 11, 13, 14, 18, 21, 22, 0xff}) {
        Bytes inner = member;
        inner[0] = code;
        cases.push_back({"member record", Patched("level-7.bin", member, inner), ""});
    }
    cases.push_back({"class without member types",
                     Patched("level-7.bin", rootClass, {0x03, 0x01, 0, 0, 0, 0x09, 'L'}),
                     "unexpected class-with-members record"});
    cases.push_back({"not a stream", Patched("level-7.bin", {0x00, 0x01}, {0x05, 0x01}),
                     "not a serialized stream"});
    cases.push_back(
        {"version 2.0",
         Patched("level-7.bin", {0xff, 0xff, 0xff, 0xff, 1}, {0xff, 0xff, 0xff, 0xff, 2}),
         "unsupported format version 2.0"});
    // These four bytes span three fields: the member types string (1) and primitive (0), the
    // primitive type Boolean (1), and the low byte of the library id 2. The three cases from here
    // each damage a different field.
    cases.push_back({"unknown member type", Patched("level-7.bin", {1, 0, 1, 2}, {9, 0, 1, 2}),
                     "unknown type code 9"});
    cases.push_back({"Char member", Patched("level-7.bin", {1, 0, 1, 2}, {1, 0, 3, 2}),
                     "unsupported primitive type 3"});
    cases.push_back({"undefined library", Patched("level-7.bin", {1, 0, 1, 2}, {1, 0, 1, 5}),
                     "undefined library 5"});
    // Code 1 is followed by the object's own id, -9, and the id of the object whose class it
    // reuses, -7. The patch turns the latter into 127, which nothing defines.
    cases.push_back(
        {"class-with-id naming no class",
         Patched("player-mixed.bin", {0x01, 0xf7, 0xff, 0xff, 0xff, 0xf9, 0xff, 0xff, 0xff},
                 {0x01, 0xf7, 0xff, 0xff, 0xff, 0x7f, 0x00, 0x00, 0x00}),
         "undefined class 127"});
    // A typed primitive carries its own type, so it may only stand where the
    // declared type is Object; anywhere else the writer has no way to put it.
    using S = StreamBuilder;
    // The whole 13-byte string record is replaced by a 6-byte Int32 primitive, so no leftover text
    // can cause a different error first.
    Bytes levelName = {0x06, 0x03, 0, 0, 0, 0x07};
    levelName.insert(levelName.end(), {'L', 'e', 'v', 'e', 'l', ' ', '7'});
    cases.push_back({"typed primitive for a string member",
                     Patched("level-7.bin", levelName, {0x08, 0x08, 7, 0, 0, 0}),
                     "typed primitive stands in for a member declared a string"});
    cases.push_back({"typed primitive in a string array",
                     S().Header().StringArray(1, 1).U8(8).U8(8).I32(7).End().bytes,
                     "typed primitive stands in for an array element declared a string"});
    // The counterpart to the case above: the same element bytes are accepted once the array is
    // declared to hold objects.
    EXPECT_TRUE(Read(S().Header().ObjectArray(1, 1).U8(8).U8(8).I32(7).End().bytes));
    Bytes trailing = Vector("level-7.bin");
    trailing.push_back(0);
    cases.push_back({"byte after the end", trailing, "1 bytes follow the end record"});
    ExpectRefused(cases);
}

// A chain of `length` object arrays, each holding the next, either in place
// or by reference.
Bytes Chain(int length, bool inPlace) {
    StreamBuilder s;
    s.Header();
    // The last array is empty and ends the chain. In place, the next array record directly follows
    // as the element; by reference, the element is a Ref and the next array stands as a record of
    // its own. Chain(3, false) thus writes 1 -> 2, 2 -> 3 and an empty 3.
    for (int id = 1; id <= length; ++id) {
        s.ObjectArray(id, id < length ? 1 : 0);
        if (!inPlace && id < length) s.Ref(id + 1);
    }
    return s.End().bytes;
}

// k string arrays inside the root, each as long as the bytes left allow and
// filled by one run of nulls: far more values than bytes.
Bytes NullRuns(int k) {
    StreamBuilder s;
    s.Header().ObjectArray(1, k);
    for (int i = 0; i < k; ++i) {
        // When this length is read, 5 bytes of null run, 14 for each later array and 1 end byte
        // remain, so no single length exceeds the bytes left. Only the sum does: for k = 10 the
        // stream has 167 bytes but asks for 690 nulls.
        std::int32_t length = 6 + 14 * (k - 1 - i);
        s.StringArray(2 + i, length).U8(14).I32(length);
    }
    return s.End().bytes;
}

TEST(NrbfReader, RefusesSharedCyclicAndDeepGraphs) {
    using S = StreamBuilder;
    // The graph must come out as a tree: an array may be referenced once, from outside itself, and
    // not at all if it was written in place. In the UTF-8 case, c3 announces a two-byte character,
    // but 28 is no continuation byte.
    ExpectRefused({
        {"root refers to itself", S().Header().ObjectArray(1, 1).Ref(1).End().bytes,
         "object 1 is referenced more than once or from inside itself"},
        {"cycle below the root",
         S().Header()
             .ObjectArray(1, 1)
             .Ref(2)
             .ObjectArray(2, 1)
             .Ref(3)
             .ObjectArray(3, 1)
             .Ref(2)
             .End()
             .bytes,
         "object 2 is referenced more than once"},
        {"shared array", S().Header().ObjectArray(1, 2).Ref(2).Ref(2).ObjectArray(2, 0).End().bytes,
         "object 2 is referenced more than once"},
        {"undefined reference", S().Header().ObjectArray(1, 1).Ref(7).End().bytes,
         "undefined object 7"},
        {"reference into a record",
         S().Header().ObjectArray(1, 2).ObjectArray(2, 0).Ref(2).End().bytes,
         "written inside another"},
        {"missing root", S().Header(5).ObjectArray(1, 0).End().bytes, "root object 5 is missing"},
        {"id used twice", S().Header().ObjectArray(1, 1).String(1, "a").End().bytes,
         "object id 1 is used twice"},
        {"id zero", S().Header().ObjectArray(1, 1).String(0, "a").End().bytes, "id 0"},
        {"text that is not UTF-8", S().Header().String(1, "\xc3\x28").End().bytes,
         "not valid UTF-8"},
        {"null run in class members",
         Patched("level-7.bin", {0x06, 0x03, 0, 0, 0, 0x07}, {0x0d, 0x02, 0x00, 0, 0, 0x07}),
         "run of nulls stands in for class members"},
        {"null run past the array", S().Header().StringArray(1, 2).U8(13).U8(3).End().bytes,
         "does not fit the 2 array elements left"},
        {"runs of nulls worth far more than the stream", NullRuns(10),
         "more values than it has bytes"},
        {"nested in place past the limit", Chain(kMaxDepth + 1, true), "nested deeper than 64"},
        {"nested by reference past the limit", Chain(kMaxDepth + 1, false),
         "nested deeper than 64"},
    });
    // The other side of the limits: a chain of exactly kMaxDepth arrays is accepted in both forms,
    // and so are 26 nulls in a stream of 55 bytes.
    EXPECT_TRUE(Read(Chain(kMaxDepth, true)));
    EXPECT_TRUE(Read(Chain(kMaxDepth, false)));
    EXPECT_TRUE(Read(NullRuns(2)));
}

}  // namespace
}  // namespace zapper::nrbf

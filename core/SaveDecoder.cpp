/*
 * Turns the bytes of a save file into a level or player record. A strict single pass, Direct, is
 * tried first and accepts only the expected layout; when it gives up, the general reader parses
 * the bytes into a value tree that is then converted, or explains the failure. Direct walks the
 * bytes with one cursor, so its reads must happen in file order. Along the way it remembers the
 * libraries, classes, strings and object ids seen, because later records refer back to them.
 */
#include "core/SaveDecoder.h"

#include <string_view>
#include <utility>
#include <vector>

#include "platform/save/Utf8.h"

namespace zapper {
namespace {

// Record codes and type codes of the format, as they appear on the disk.
constexpr std::uint8_t kHeader = 0, kClassWithId = 1, kClassWithMembersAndTypes = 5, kString = 6,
                       kBinaryArray = 7, kReference = 9, kNull = 10, kEnd = 11, kLibrary = 12;
constexpr std::uint8_t kPrimitiveKind = 0, kStringKind = 1, kClassKind = 4;
constexpr std::uint8_t kBoolean = 1, kInt32 = 8;

// Used as an index into kShapes, so both must list the classes in the same order.
enum class Layout { Level, Player, PowerButton, Skin };

// What a class record must state about one member. Primitives and classes carry extra type
// information after the kinds; strings carry none.
struct MemberShape {
    std::string_view name;
    std::uint8_t kind;
    std::uint8_t primitive;      // kPrimitiveKind only
    std::string_view className;  // kClassKind only
};

// Only the first `count` of the three slots are in use: LevelData fills two.
struct ClassShape {
    std::string_view name;
    MemberShape members[3];
    int count;
};

// The four classes as the game declares them (core/SaveRecords.cpp).
constexpr ClassShape kShapes[] = {
    {"LevelData",
     {{"nameScene", kStringKind, 0, {}}, {"isGameMute", kPrimitiveKind, kBoolean, {}}},
     2},
    {"PlayerData",
     {{"skillsList", kClassKind, 0, "PowerButton[]"},
      {"skinList", kClassKind, 0, "Skin[]"},
      {"currentSkin", kClassKind, 0, "Skin"}},
     3},
    {"PowerButton",
     {{"id", kPrimitiveKind, kInt32, {}},
      {"skillName", kStringKind, 0, {}},
      {"isEnable", kPrimitiveKind, kBoolean, {}}},
     3},
    {"Skin",
     {{"skinName", kStringKind, 0, {}},
      {"isEnable", kPrimitiveKind, kBoolean, {}},
      {"textureIndex", kPrimitiveKind, kInt32, {}}},
     3},
};

const ClassShape& ShapeOf(Layout layout) {
    return kShapes[static_cast<int>(layout)];
}

// One pass over the bytes. Every step answers false for "not on the direct
// path", and the caller then asks the general reader, which gives the real
// answer and its reason. The checks kept here are exactly those the general
// reader would make on the same records, so no stream it refuses gets by.
class Direct {
  public:
    // Ids up to the byte count are accepted in either sign, so used_ needs 2 * (n + 1) slots. For
    // 100 bytes that is 202, and id -100 lands in the last one, 201.
    explicit Direct(std::span<const std::uint8_t> bytes)
        : p_(bytes.data()),
          end_(bytes.data() + bytes.size()),
          bound_(bytes.size()),
          used_(2 * (bytes.size() + 1), 0) {
        strings_.reserve(16);
    }

    std::optional<SaveRecord> Run();

  private:
    bool U8(std::uint8_t& out) {
        if (p_ == end_) return false;
        out = *p_++;
        return true;
    }
    // Little-endian: 01 02 00 00 reads as 1 + 2 * 256 = 513. It is assembled unsigned, so shifting
    // the top byte can't overflow a signed int.
    bool I32(std::int32_t& out) {
        if (end_ - p_ < 4) return false;
        std::uint32_t v = std::uint32_t{p_[0]} | std::uint32_t{p_[1]} << 8 |
                          std::uint32_t{p_[2]} << 16 | std::uint32_t{p_[3]} << 24;
        out = static_cast<std::int32_t>(v);
        p_ += 4;
        return true;
    }
    // A length-prefixed string, left in the bytes.
    bool Text(std::string_view& out) {
        // The length comes in groups of 7 bits, lowest first, with the high bit set while more
        // follow: 96 01 (hex) is 22 + 1 * 128 = 150. At most five bytes are taken.
        std::uint64_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = 0;
            if (!U8(b)) return false;
            length |= std::uint64_t{b & 0x7Fu} << (7 * i);
            if (!(b & 0x80)) break;
            if (i == 4) return false;
        }
        // Compared with the bytes left before the cursor moves, so the view can't reach past the
        // end. The view points into the input and is valid only as long as those bytes are.
        if (length > static_cast<std::uint64_t>(end_ - p_)) return false;
        out = std::string_view(reinterpret_cast<const char*>(p_), length);
        p_ += length;
        return true;
    }
    bool Name(std::string_view expected) {
        std::string_view text;
        return Text(text) && text == expected;
    }
    // Marks an object id as used: not 0, not beyond what the length allows,
    // not used before.
    bool NewId(std::int32_t id) {
        // Widened first, because the lowest 32-bit value has no positive counterpart in 32 bits.
        std::int64_t v = id;
        std::uint64_t at = static_cast<std::uint64_t>(v < 0 ? -v : v);
        if (id == 0 || at > bound_) return false;
        // The two signs have separate slots: id 3 uses slot 6 and id -3 uses slot 7.
        std::uint8_t& slot = used_[2 * at + (id < 0)];
        if (slot) return false;
        slot = 1;
        return true;
    }
    // A code, after any library records before it.
    bool Code(std::uint8_t& code) {
        // Library records may stand before any record, so each one met is stored and the loop goes
        // on. The caller gets the first code that is not a library.
        for (;;) {
            if (!U8(code)) return false;
            if (code != kLibrary) return true;
            std::int32_t id = 0;
            std::string_view name;
            if (!I32(id) || !Text(name) || name.empty() || !IsValidUtf8(name)) return false;
            std::int64_t v = id;
            if (id == 0 || static_cast<std::uint64_t>(v < 0 ? -v : v) > bound_) return false;
            for (int i = 0; i < libraryCount_; ++i)
                if (libraries_[i] == id) return false;
            if (libraryCount_ == kMaxLibraries) return false;
            libraries_[libraryCount_++] = id;
        }
    }
    // Reads a library id and requires that its record came earlier in the stream.
    bool LibraryRef() {
        std::int32_t id = 0;
        if (!I32(id)) return false;
        for (int i = 0; i < libraryCount_; ++i)
            if (libraries_[i] == id) return true;
        return false;
    }
    // The rest of a class-with-members-and-types record whose name was `name`.
    bool ClassBody(std::int32_t id, Layout layout) {
        const ClassShape& shape = ShapeOf(layout);
        std::int32_t count = 0;
        if (!I32(count) || count != shape.count) return false;
        for (int i = 0; i < shape.count; ++i)
            if (!Name(shape.members[i].name)) return false;
        for (int i = 0; i < shape.count; ++i) {
            std::uint8_t kind = 0;
            if (!U8(kind) || kind != shape.members[i].kind) return false;
        }
        for (int i = 0; i < shape.count; ++i) {
            const MemberShape& m = shape.members[i];
            if (m.kind == kPrimitiveKind) {
                std::uint8_t primitive = 0;
                if (!U8(primitive) || primitive != m.primitive) return false;
            } else if (m.kind == kClassKind) {
                if (!Name(m.className) || !LibraryRef()) return false;
            }
        }
        // The class is stored only once its whole description has matched, so a later
        // class-with-id record can't pick up a half-checked one.
        if (!LibraryRef() || !NewId(id) || classCount_ == kMaxClasses) return false;
        classes_[classCount_++] = {id, layout};
        return true;
    }
    // A struct written in place: a full class record or a class-with-id one.
    bool StructHeader(Layout layout) {
        std::uint8_t code = 0;
        std::int32_t id = 0;
        if (!Code(code) || !I32(id)) return false;
        if (code == kClassWithMembersAndTypes)
            return Name(ShapeOf(layout).name) && ClassBody(id, layout);
        if (code != kClassWithId) return false;
        std::int32_t metadata = 0;
        if (!I32(metadata) || !NewId(id)) return false;
        // The id must belong to a class already seen and of the layout expected here; a Skin in
        // the place of a PowerButton is refused.
        for (int i = 0; i < classCount_; ++i)
            if (classes_[i].first == metadata) return classes_[i].second == layout;
        return false;
    }
    // Accepts a null, a new string or a reference to an earlier one. Names can be shared this way:
    // a skin in the table may refer to the string written with currentSkin.
    bool StringValue(std::optional<std::string>& out) {
        std::uint8_t code = 0;
        std::int32_t id = 0;
        if (!Code(code)) return false;
        if (code == kNull) {
            out.reset();
            return true;
        }
        if (!I32(id)) return false;
        if (code == kReference) {
            for (const auto& [known, text] : strings_) {
                if (known == id) {
                    out.emplace(text);
                    return true;
                }
            }
            return false;  // a string written later, or not a string: the general reader decides
        }
        std::string_view text;
        if (code != kString || !Text(text) || !IsValidUtf8(text) || !NewId(id)) return false;
        // Kept as a view to spare a copy; the record gets its own string on the next line, so it
        // doesn't depend on the input bytes.
        strings_.emplace_back(id, text);
        out.emplace(text);
        return true;
    }
    bool Flag(bool& out) {
        std::uint8_t b = 0;
        if (!U8(b)) return false;
        // Any byte other than 0 counts as true.
        out = b != 0;
        return true;
    }
    bool Skin(zapper::Skin& out) {
        // && runs left to right and stops at the first failure, so these calls read the fields in
        // the order they are stored. Reordering them would misread the stream.
        return StructHeader(Layout::Skin) && StringValue(out.skinName) && Flag(out.isEnable) &&
               I32(out.textureIndex);
    }
    bool PowerButton(zapper::PowerButton& out) {
        return StructHeader(Layout::PowerButton) && I32(out.id) && StringValue(out.skillName) &&
               Flag(out.isEnable);
    }
    // A member that is an array reference or null: the id referred to, 0 for null.
    bool ArrayMember(std::int32_t& id) {
        std::uint8_t code = 0;
        if (!Code(code)) return false;
        if (code == kNull) {
            id = 0;
            return true;
        }
        return code == kReference && I32(id) && id != 0;
    }
    template <class T, class ReadItem>
    bool ArrayBody(std::int32_t length, std::vector<T>& items, ReadItem readItem) {
        // Every item takes at least one byte, so a length above the bytes left can't be right.
        // Testing this before resize keeps a false length from asking for a huge allocation.
        if (length < 0 || length > end_ - p_) return false;
        items.resize(static_cast<std::size_t>(length));
        for (T& item : items)
            if (!(this->*readItem)(item)) return false;
        return true;
    }
    bool Level(LevelData& out);
    bool Player(PlayerData& out);
    // Requires the end record to be the last byte, so trailing data is refused.
    bool Finish() {
        std::uint8_t code = 0;
        return Code(code) && code == kEnd && p_ == end_;
    }

    const std::uint8_t* p_;
    const std::uint8_t* end_;
    std::uint64_t bound_;
    // Saves have one library and three classes; a stream with more is left
    // to the general reader.
    static constexpr int kMaxLibraries = 4, kMaxClasses = 4;
    std::vector<std::uint8_t> used_;  // [2 * |id| + (id < 0)]: object ids seen
    std::int32_t libraries_[kMaxLibraries] = {};
    int libraryCount_ = 0;
    std::pair<std::int32_t, Layout> classes_[kMaxClasses] = {};
    int classCount_ = 0;
    // The strings read so far with their ids, searched in turn when a reference is met.
    std::vector<std::pair<std::int32_t, std::string_view>> strings_;
};

bool Direct::Level(LevelData& out) {
    return StringValue(out.nameScene) && Flag(out.isGameMute) && Finish();
}

bool Direct::Player(PlayerData& out) {
    std::int32_t skillsId = 0, skinsId = 0;
    // currentSkin is stored in place, while the two tables appear here only as ids. Its values
    // must therefore be read before any array.
    if (!ArrayMember(skillsId) || !ArrayMember(skinsId) || !Skin(out.currentSkin)) return false;
    if (skillsId != 0 && skillsId == skinsId) return false;  // one array twice: refused there
    // A null table stays nullopt; an empty one is emplaced below with length 0, which keeps the
    // two apart.
    if (skillsId == 0) out.skillsList.reset();
    if (skinsId == 0) out.skinList.reset();
    // The arrays follow as top-level records, each once, in any order.
    int left = (skillsId != 0) + (skinsId != 0);
    // With ids 2 and 3, left starts at 2. Each round must match one of the two ids, and NewId
    // refuses an id met before, so when left reaches 0 both tables have been filled. A null
    // table's id 0 can't match either, as NewId refuses 0.
    while (left > 0) {
        std::uint8_t code = 0, shape = 0, kind = 0;
        std::int32_t id = 0, rank = 0, length = 0;
        // Only a plain array of one dimension holding class items passes; other forms end the
        // direct pass.
        if (!Code(code) || code != kBinaryArray || !I32(id) || !U8(shape) || shape != 0 ||
            !I32(rank) || rank != 1 || !I32(length) || !U8(kind) || kind != kClassKind)
            return false;
        std::string_view element;
        if (!Text(element) || !LibraryRef() || !NewId(id)) return false;
        if (id == skillsId && element == "PowerButton") {
            out.skillsList.emplace();
            if (!ArrayBody(length, *out.skillsList, &Direct::PowerButton)) return false;
        } else if (id == skinsId && element == "Skin") {
            out.skinList.emplace();
            if (!ArrayBody(length, *out.skinList, &Direct::Skin)) return false;
        } else {
            return false;
        }
        --left;
    }
    return Finish();
}

std::optional<SaveRecord> Direct::Run() {
    std::uint8_t code = 0;
    std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0, id = 0;
    if (!U8(code) || code != kHeader || !I32(rootId) || !I32(headerId) || !I32(major) ||
        !I32(minor) || major != 1 || minor != 0)
        return std::nullopt;
    std::string_view name;
    // The root object must directly follow the header, apart from libraries, and carry the id
    // announced there. Its name is read here rather than checked, because it decides which record
    // is built.
    if (!Code(code) || code != kClassWithMembersAndTypes || !I32(id) || id != rootId || !Text(name))
        return std::nullopt;
    if (name == "LevelData") {
        LevelData level;
        if (!ClassBody(id, Layout::Level) || !Level(level)) return std::nullopt;
        return level;
    }
    if (name == "PlayerData") {
        PlayerData player;
        if (!ClassBody(id, Layout::Player) || !Player(player)) return std::nullopt;
        return player;
    }
    return std::nullopt;
}

}  // namespace

std::optional<SaveRecord> DecodeSaveDirect(std::span<const std::uint8_t> bytes) {
    return Direct(bytes).Run();
}

// Has three outcomes: a record; no record with `damaged` and `error` set, when the bytes can't be
// read; or no record with `holds` describing the root, when they can be read but are not a save.
// `failure` may be null.
std::optional<SaveRecord> DecodeSave(std::span<const std::uint8_t> bytes,
                                     SaveDecodeFailure* failure) {
    if (failure) *failure = SaveDecodeFailure();
    // Giving up here is not yet a failure, so nothing is reported; only the general reader's
    // result counts.
    if (std::optional<SaveRecord> record = DecodeSaveDirect(bytes)) return record;
    nrbf::ReadError error;
    std::optional<nrbf::Value> root = nrbf::Read(bytes, &error);
    if (!root) {
        if (failure) {
            failure->damaged = true;
            failure->error = std::move(error);
        }
        return std::nullopt;
    }
    std::optional<SaveRecord> record = SaveRecordFromNrbf(*root);
    if (!record && failure) failure->holds = DescribeRoot(*root);
    return record;
}

}  // namespace zapper

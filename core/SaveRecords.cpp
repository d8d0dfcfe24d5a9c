/*
 * Maps save records to NRBF and back. ToNrbf turns a record into a Value tree, which EncodeSave
 * passes to the general writer; SaveRecordFromNrbf takes such a tree apart again. Both directions
 * share the class descriptions built by LevelClass, PlayerClass, PowerButtonClass and SkinClass.
 * Their member order is also the order in which values are pushed and indexed, so a change to a
 * member list has to be carried through the matching ToNrbf and Read functions. EncodeLevelSave
 * builds no tree and writes a level's bytes itself, so it has to be kept in step by hand.
 */
#include "core/SaveRecords.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/save/NrbfWriter.h"

namespace zapper {
namespace {

using nrbf::ArrayObject;
using nrbf::BinaryType;
using nrbf::ClassInfo;
using nrbf::ClassObject;
using nrbf::MemberInfo;
using nrbf::Primitive;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;
using nrbf::Value;

using ClassPtr = std::shared_ptr<const ClassInfo>;

TypeInfo GameClass(const char* name) {
    return TypeInfo::Class(name, std::string(kSaveLibraryName));
}
TypeInfo Flag() {
    return TypeInfo::Primitive(PrimitiveType::Boolean);
}
TypeInfo Int32() {
    return TypeInfo::Primitive(PrimitiveType::Int32);
}

// Each description is built once, on first use, and then shared by pointer among the objects that
// use it. valueType is false for the two root classes and true for the structs PowerButton and
// Skin.
ClassPtr MakeClass(const char* name, bool valueType, std::vector<MemberInfo> members) {
    return std::make_shared<const ClassInfo>(
        ClassInfo{name, std::string(kSaveLibraryName), valueType, std::move(members)});
}

const ClassPtr& LevelClass() {
    static const ClassPtr info =
        MakeClass("LevelData", false, {{"nameScene", TypeInfo::String()}, {"isGameMute", Flag()}});
    return info;
}

const ClassPtr& PlayerClass() {
    // The list members are declared under the array's class name, with brackets, while ArrayOf and
    // ReadArray use the bare element name. currentSkin has no brackets because it is a single
    // Skin.
    static const ClassPtr info = MakeClass("PlayerData", false,
                                           {{"skillsList", GameClass("PowerButton[]")},
                                            {"skinList", GameClass("Skin[]")},
                                            {"currentSkin", GameClass("Skin")}});
    return info;
}

const ClassPtr& PowerButtonClass() {
    static const ClassPtr info =
        MakeClass("PowerButton", true,
                  {{"id", Int32()}, {"skillName", TypeInfo::String()}, {"isEnable", Flag()}});
    return info;
}

const ClassPtr& SkinClass() {
    static const ClassPtr info = MakeClass(
        "Skin", true,
        {{"skinName", TypeInfo::String()}, {"isEnable", Flag()}, {"textureIndex", Int32()}});
    return info;
}

Value Text(const std::optional<std::string>& text) {
    return text ? Value::FromString(*text) : Value();
}

// The values must be in the order of info's members; neither their order nor their count is
// checked here.
Value Object(const ClassPtr& info, std::vector<Value> values) {
    ClassObject object;
    object.info = info;
    object.values = std::move(values);
    return Value::FromObject(std::move(object));
}

Value ToNrbf(const PowerButton& b) {
    std::vector<Value> v;
    v.push_back(Value::FromPrimitive(Primitive::Int32(b.id)));
    v.push_back(Text(b.skillName));
    v.push_back(Value::FromPrimitive(Primitive::Bool(b.isEnable)));
    return Object(PowerButtonClass(), std::move(v));
}

Value ToNrbf(const Skin& s) {
    std::vector<Value> v;
    v.push_back(Text(s.skinName));
    v.push_back(Value::FromPrimitive(Primitive::Bool(s.isEnable)));
    v.push_back(Value::FromPrimitive(Primitive::Int32(s.textureIndex)));
    return Object(SkinClass(), std::move(v));
}

template <class T>
Value ArrayOf(const std::optional<std::vector<T>>& items, const char* elementClass) {
    // A missing list is written as null and an empty one as an array with no elements; ReadArray
    // keeps the two apart.
    if (!items) return Value();
    ArrayObject array;
    array.elementType = GameClass(elementClass);
    for (const T& item : *items) array.elements.push_back(ToNrbf(item));
    return Value::FromArray(std::move(array));
}

// Same class name and members as the game's class; libraries are not compared.
bool SameLayout(const ClassInfo& read, const ClassInfo& game) {
    if (read.name != game.name || read.members.size() != game.members.size()) return false;
    // Members are compared by position, so the same members in another order do not match. That is
    // what lets the Read functions pick values by number.
    for (std::size_t i = 0; i < game.members.size(); ++i) {
        const MemberInfo& a = read.members[i];
        const MemberInfo& b = game.members[i];
        if (a.name != b.name || a.type.kind != b.type.kind || a.type.className != b.type.className)
            return false;
        if (b.type.kind == BinaryType::Primitive && a.type.primitive != b.type.primitive)
            return false;
    }
    return true;
}

// Gives the object only when its class matches the game's, and null for any other value. The match
// covers the description, not the values, so callers test values.size() before they index.
const ClassObject* ObjectOf(const Value& v, const ClassPtr& game) {
    const ClassObject* o = v.AsObject();
    return o && o->info && SameLayout(*o->info, *game) ? o : nullptr;
}

// Null counts as valid text; a value that is neither null nor a string fails.
bool ReadText(const Value& v, std::optional<std::string>& out) {
    if (v.IsNull()) {
        out.reset();
        return true;
    }
    const std::string* s = v.AsString();
    if (!s) return false;
    out = *s;
    return true;
}

// A tree from the reader holds the declared primitive type in a primitive
// member; one built by hand might not, hence the checks.
bool ReadFlag(const Value& v, bool& out) {
    const Primitive* p = v.AsPrimitive();
    if (!p || p->type != PrimitiveType::Boolean) return false;
    out = p->AsBool();
    return true;
}

bool ReadInt(const Value& v, std::int32_t& out) {
    const Primitive* p = v.AsPrimitive();
    if (!p || p->type != PrimitiveType::Int32) return false;
    out = p->AsInt32();
    return true;
}

bool ReadPowerButton(const Value& v, PowerButton& out) {
    const ClassObject* o = ObjectOf(v, PowerButtonClass());
    return o && o->values.size() == 3 && ReadInt(o->values[0], out.id) &&
           ReadText(o->values[1], out.skillName) && ReadFlag(o->values[2], out.isEnable);
}

bool ReadSkin(const Value& v, Skin& out) {
    const ClassObject* o = ObjectOf(v, SkinClass());
    return o && o->values.size() == 3 && ReadText(o->values[0], out.skinName) &&
           ReadFlag(o->values[1], out.isEnable) && ReadInt(o->values[2], out.textureIndex);
}

// Reads into a local vector, so out changes only when the whole array fits, and one bad element
// fails it all. The element class is tested first: an array of "PowerButton" where "Skin" is
// expected is refused even when it is empty.
template <class T, class ReadItem>
bool ReadArray(const Value& v, const char* elementClass, ReadItem readItem,
               std::optional<std::vector<T>>& out) {
    if (v.IsNull()) {
        out.reset();
        return true;
    }
    const ArrayObject* a = v.AsArray();
    if (!a || a->elementType.kind != BinaryType::Class || a->elementType.className != elementClass)
        return false;
    std::vector<T> items(a->elements.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!readItem(a->elements[i], items[i])) return false;
    out = std::move(items);
    return true;
}

// The caller has already matched o against LevelClass, so once the count is right, value 0 is the
// scene's name and value 1 the mute flag.
std::optional<SaveRecord> ReadLevel(const ClassObject& o) {
    LevelData level;
    if (o.values.size() != 2 || !ReadText(o.values[0], level.nameScene) ||
        !ReadFlag(o.values[1], level.isGameMute))
        return std::nullopt;
    return level;
}

// A part that does not fit drops the whole player rather than leaving defaults in its place.
std::optional<SaveRecord> ReadPlayer(const ClassObject& o) {
    PlayerData player;
    if (o.values.size() != 3 ||
        !ReadArray(o.values[0], "PowerButton", ReadPowerButton, player.skillsList) ||
        !ReadArray(o.values[1], "Skin", ReadSkin, player.skinList) ||
        !ReadSkin(o.values[2], player.currentSkin))
        return std::nullopt;
    return player;
}

}  // namespace

Value ToNrbf(const LevelData& level) {
    std::vector<Value> v;
    v.push_back(Text(level.nameScene));
    v.push_back(Value::FromPrimitive(Primitive::Bool(level.isGameMute)));
    return Object(LevelClass(), std::move(v));
}

Value ToNrbf(const PlayerData& player) {
    std::vector<Value> v;
    v.push_back(ArrayOf(player.skillsList, "PowerButton"));
    v.push_back(ArrayOf(player.skinList, "Skin"));
    v.push_back(ToNrbf(player.currentSkin));
    return Object(PlayerClass(), std::move(v));
}

// Mirrors LevelClass and ToNrbf(LevelData) byte by byte: a member added there needs its name, type
// and value added here, and the member count of 2 raised.
bool EncodeLevelSave(const LevelData& level, std::vector<std::uint8_t>& out) {
    using nrbf::RecordType;
    // Ids as the general writer gives them: the root object 1, the library
    // 2, the scene's name 3.
    constexpr std::int32_t kRoot = 1, kLibrary = 2, kName = 3;
    // Clearing keeps the vector's memory, so the reserve below does nothing once the buffer is
    // large enough.
    out.clear();
    // One growth at most, not one per doubling: the record's fixed part is
    // about 140 bytes.
    out.reserve(192 + (level.nameScene ? level.nameScene->size() : 0));
    nrbf::AppendRecordType(out, RecordType::SerializedStreamHeader);
    nrbf::AppendInt32(out, kRoot);
    nrbf::AppendInt32(out, -1);  // header id
    nrbf::AppendInt32(out, 1);   // format version 1.0
    nrbf::AppendInt32(out, 0);
    nrbf::AppendRecordType(out, RecordType::BinaryLibrary);
    nrbf::AppendInt32(out, kLibrary);
    nrbf::AppendText(out, kSaveLibraryName);
    nrbf::AppendRecordType(out, RecordType::ClassWithMembersAndTypes);
    nrbf::AppendInt32(out, kRoot);
    nrbf::AppendText(out, "LevelData");
    nrbf::AppendInt32(out, 2);
    nrbf::AppendText(out, "nameScene");
    nrbf::AppendText(out, "isGameMute");
    // The kind bytes of both members come first, then the extra type data for those that need it:
    // String has none, Primitive names Boolean.
    out.push_back(static_cast<std::uint8_t>(BinaryType::String));
    out.push_back(static_cast<std::uint8_t>(BinaryType::Primitive));
    out.push_back(static_cast<std::uint8_t>(PrimitiveType::Boolean));
    // Ties the class to its library, so this must be the id that the BinaryLibrary record gave.
    nrbf::AppendInt32(out, kLibrary);
    if (level.nameScene) {
        nrbf::AppendRecordType(out, RecordType::BinaryObjectString);
        nrbf::AppendInt32(out, kName);
        // On this failure out holds only the start of a stream and must not be saved. The other
        // texts are short constants, so their results are not checked.
        if (!nrbf::AppendText(out, *level.nameScene)) return false;
    } else {
        nrbf::AppendRecordType(out, RecordType::ObjectNull);
    }
    // The flag is a bare byte with no record type before it, because the class record has already
    // declared it a Boolean.
    out.push_back(level.isGameMute ? 1 : 0);
    nrbf::AppendRecordType(out, RecordType::MessageEnd);
    return true;
}

std::optional<std::vector<std::uint8_t>> EncodeSave(const SaveRecord& record) {
    return nrbf::Write(std::visit([](const auto& r) { return ToNrbf(r); }, record));
}

// The two class names differ, so a root can match at most one of them. Once a layout has matched,
// its reader's answer is final.
std::optional<SaveRecord> SaveRecordFromNrbf(const Value& root) {
    if (const ClassObject* o = ObjectOf(root, LevelClass())) return ReadLevel(*o);
    if (const ClassObject* o = ObjectOf(root, PlayerClass())) return ReadPlayer(*o);
    return std::nullopt;
}

std::string DescribeRoot(const Value& root) {
    switch (root.kind()) {
        case Value::Kind::Null:
            return "nothing";
        case Value::Kind::Primitive:
            return "a primitive";
        case Value::Kind::String:
            return "a string";
        case Value::Kind::Array:
            return "an array";
        case Value::Kind::Object:
            break;
    }
    // Only an object gets past the switch, so AsObject is not null here.
    const ClassObject& o = *root.AsObject();
    if (!o.info) return "an object without a class";
    const std::string& name = o.info->name;
    if (name == "LevelData" || name == "PlayerData") {
        // Layout is tested before values, so the message gives the first reason for refusal. A
        // LevelData with a renamed member stops here; one with the right members but a missing
        // value gets the message about values.
        if (!ObjectOf(root, name == "LevelData" ? LevelClass() : PlayerClass()))
            return "class " + name + " with members other than the game's";
        if (!SaveRecordFromNrbf(root))
            return "class " + name + " with values that do not fit the game's record";
    }
    return "class " + name;
}

}  // namespace zapper

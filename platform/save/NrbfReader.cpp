/*
 * Turns the bytes of an MS-NRBF stream into one tree of values, or into the first error and the
 * offset of the record it arose in. Run reads the header and then record after record; an object
 * or array whose members are still to come is a Frame on an explicit stack, and ReadNextValue
 * fills the innermost one. References stay as placeholders until the end record, when Resolve
 * moves each referenced top-level object into the place that names it. Ids, counts, nesting and
 * the total of values are checked against the stream's length or a fixed limit.
 */
#include "platform/save/NrbfReader.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/save/IdTable.h"
#include "platform/save/Utf8.h"

namespace zapper::nrbf {

// The reader's access to the references a tree holds while it is being read.
struct ValueAccess {
    // Leaves a placeholder in the tree. It keeps the offset of the reference record, so that
    // Resolve, which runs after the last record, can still say where a bad reference stands.
    static Value Reference(std::int32_t id, std::size_t offset) {
        Value v;
        v.v_ = Value::Reference{id, static_cast<std::uint32_t>(offset)};
        return v;
    }
    // Null for anything but an unresolved reference. The pointer aims into v and dies when v is
    // overwritten.
    static const Value::Reference* AsReference(const Value& v) {
        return std::get_if<Value::Reference>(&v.v_);
    }
    static void SetString(Value& v, std::shared_ptr<const std::string> text) {
        v.v_ = std::move(text);
    }
    // The values nested directly in v, or null when v is neither an object nor an array. The
    // vector lives in the heap object v owns, so the pointer stays good when v itself is moved.
    static std::vector<Value>* Children(Value& v) {
        if (auto* o = std::get_if<std::unique_ptr<ClassObject>>(&v.v_)) return &(*o)->values;
        if (auto* a = std::get_if<std::unique_ptr<ArrayObject>>(&v.v_)) return &(*a)->elements;
        return nullptr;
    }
};

namespace {

// An object or array whose members are still being read. The pointers aim
// into heap objects that stay put while their owners move.
struct Frame {
    // Filled in order: its size is also the index of the next member or element to read, and the
    // frame is done when it reaches count.
    std::vector<Value>* values;
    // Exactly one of members and elementType is set; ReadNextValue tells an array by members being
    // null.
    const std::vector<MemberInfo>* members;  // a class: the declared members
    const TypeInfo* elementType;             // an array: the declared element type
    std::size_t count;                       // values the record declares
    int depth;                               // 1 for a record at the top of the stream
};

// What an object id stands for. A string keeps its text here, so it can be referenced any number
// of times; a top-level object can be claimed once; an in-place one already belongs to its parent
// and cannot be referenced.
struct Entry {
    enum class Where { String, TopLevel, InPlace } where;
    std::shared_ptr<const std::string> text;  // String
    std::size_t topIndex = 0;                 // TopLevel: index into Parser::top_
};

// An object or array written at the top of the stream, waiting for the reference that takes it.
// The claimed flag turns a second reference, or one that closes a cycle, into an error, so the
// result is a tree.
struct TopLevel {
    Value value;
    bool claimed = false;  // moved into the member that references it (or the root)
};

// Also names record types the parser refuses, so that an error can say what it met; null for a
// code not listed here.
const char* RecordName(std::uint8_t code) {
    switch (static_cast<RecordType>(code)) {
        case RecordType::SerializedStreamHeader:
            return "header";
        case RecordType::ClassWithId:
            return "class-with-id";
        case RecordType::SystemClassWithMembers:
            return "system-class-with-members";
        case RecordType::ClassWithMembers:
            return "class-with-members";
        case RecordType::SystemClassWithMembersAndTypes:
            return "system-class";
        case RecordType::ClassWithMembersAndTypes:
            return "class";
        case RecordType::BinaryObjectString:
            return "string";
        case RecordType::BinaryArray:
            return "array";
        case RecordType::MemberPrimitiveTyped:
            return "typed primitive";
        case RecordType::MemberReference:
            return "member reference";
        case RecordType::ObjectNull:
            return "null";
        case RecordType::MessageEnd:
            return "end";
        case RecordType::BinaryLibrary:
            return "library";
        case RecordType::ObjectNullMultiple256:
            return "null-run";
        case RecordType::ObjectNullMultiple:
            return "long null-run";
        case RecordType::ArraySinglePrimitive:
            return "primitive array";
        case RecordType::ArraySingleObject:
            return "object array";
        case RecordType::ArraySingleString:
            return "string array";
    }
    return nullptr;
}

std::string DescribeCode(std::uint8_t code) {
    const char* name = RecordName(code);
    if (name) return std::string(name) + " record";
    return "unknown record type " + std::to_string(code);
}

// Worded to follow "declared" in the error for a misplaced typed primitive.
std::string DescribeType(const TypeInfo& type) {
    switch (type.kind) {
        case BinaryType::Primitive:
            return "a primitive";
        case BinaryType::String:
            return "a string";
        case BinaryType::Object:
            return "an object";
        case BinaryType::SystemClass:
        case BinaryType::Class:
            return "class " + type.className;
        case BinaryType::ObjectArray:
            return "an object array";
        case BinaryType::StringArray:
            return "a string array";
        case BinaryType::PrimitiveArray:
            return "a primitive array";
    }
    return "of an unknown kind";
}

// Its state is never reset, so one Parser serves one stream and one call of Run. The bytes are
// borrowed and must outlive it.
class Parser {
  public:
    explicit Parser(std::span<const std::uint8_t> bytes)
        : bytes_(bytes),
          libraryIds_(bytes.size()),
          classIds_(bytes.size()),
          objectIds_(bytes.size()) {
        // Room for a typical save, so the vectors rarely grow while it is read.
        frames_.reserve(8);
        objects_.reserve(32);
        top_.reserve(8);
    }

    std::optional<Value> Run();
    const ReadError& error() const { return error_; }

  private:
    // Cannot wrap, because the readers check what is left before they move pos_, which therefore
    // never passes the end.
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    bool Fail(std::string reason);
    bool Need(std::size_t n) { return Remaining() >= n || Short(n); }
    bool Short(std::size_t n);
    bool ReadU8(std::uint8_t& out);
    bool ReadI32(std::int32_t& out);
    bool ReadBits(int size, std::uint64_t& out);
    bool ReadString(std::string& out);
    bool ReadCount(std::int32_t& out, std::size_t minBytesEach, const char* what);

    bool ReadHeader();
    bool ReadLibrary();
    bool ReadTypeInfo(BinaryType kind, TypeInfo& out);
    bool ReadPrimitiveCode(PrimitiveType& out);
    bool Register(std::int32_t id, Entry entry);
    bool CheckId(std::int32_t id, const char* what);
    const std::string* FindLibrary(std::int32_t id) const;
    const Entry* FindObject(std::int32_t id) const;
    bool Charge(std::size_t values);
    bool ReadObjectRecord(std::uint8_t code, int depth, bool topLevel, Value& out,
                          std::optional<Frame>& frame);
    bool ReadClassRecord(std::uint8_t code, int depth, bool topLevel, Value& out,
                         std::optional<Frame>& frame);
    bool ReadArrayRecord(std::uint8_t code, int depth, bool topLevel, Value& out,
                         std::optional<Frame>& frame);
    bool ReadNextValue();
    std::optional<Value> Resolve();

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    // Start of the record being read, which is the offset an error reports. Resolve sets it to
    // that of the reference at hand.
    std::size_t recordStart_ = 0;
    // Never more than bytes_.size(), which the subtraction in Charge relies on.
    std::size_t valuesMade_ = 0;
    std::int32_t rootId_ = 0;
    ReadError error_;
    bool failed_ = false;

    // Ids found in the stream, each mapped to an index into the vector below it.
    IdTable libraryIds_;
    std::vector<std::string> libraries_;
    IdTable classIds_;
    std::vector<std::shared_ptr<const ClassInfo>> classes_;
    IdTable objectIds_;
    std::vector<Entry> objects_;
    // Objects and arrays only, in stream order. An Entry holds an index and not a pointer, since
    // the vector moves its elements as it grows.
    std::vector<TopLevel> top_;
    // The innermost open object or array is last.
    std::vector<Frame> frames_;
};

// Only the first failure is kept. The result is false every time, so a reader can record a failure
// and return in one statement.
bool Parser::Fail(std::string reason) {
    if (!failed_) {
        failed_ = true;
        error_.offset = recordStart_;
        error_.reason = std::move(reason);
    }
    return false;
}

// Called only when n exceeds Remaining(), which keeps the subtraction from wrapping: 4 bytes
// wanted with 1 left is 3 bytes short.
bool Parser::Short(std::size_t n) {
    return Fail("the stream ends inside this record, " + std::to_string(n - Remaining()) +
                " bytes short");
}

bool Parser::ReadU8(std::uint8_t& out) {
    if (!Need(1)) return false;
    out = bytes_[pos_++];
    return true;
}

// Little-endian, with size in bytes and at most 8: the bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
// The bits above size stay zero, so a narrow negative value is not sign-extended here.
bool Parser::ReadBits(int size, std::uint64_t& out) {
    if (!Need(static_cast<std::size_t>(size))) return false;
    out = 0;
    for (int i = 0; i < size; ++i) out |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
    pos_ += size;
    return true;
}

bool Parser::ReadI32(std::int32_t& out) {
    std::uint64_t bits = 0;
    if (!ReadBits(4, bits)) return false;
    // Keeps the bit pattern: four bytes of 0xFF become -1.
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    return true;
}

// A length-prefixed string: the byte length as a 7-bit varint of at most 5
// bytes, then UTF-8.
bool Parser::ReadString(std::string& out) {
    std::uint64_t length = 0;
    for (int i = 0;; ++i) {
        std::uint8_t b = 0;
        if (!ReadU8(b)) return false;
        // The lowest seven bits come first: 0x96 0x01 gives 22 + (1 << 7) = 150. Five bytes can
        // carry 35 bits, more than a 32-bit length would hold.
        length |= std::uint64_t{b & 0x7Fu} << (7 * i);
        if (!(b & 0x80)) break;
        // The fifth byte still asks for another one.
        if (i == 4) return Fail("a string length is not a valid number");
    }
    // Compared before the text is copied, so a huge length in a short stream allocates nothing for
    // it.
    if (length > Remaining()) {
        return Fail("a string of " + std::to_string(length) + " bytes runs past the end (" +
                    std::to_string(Remaining()) + " bytes left)");
    }
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    if (!IsValidUtf8(out)) return Fail("a string is not valid UTF-8");
    return true;
}

// A count of items that each take at least minBytesEach bytes of what is left.
bool Parser::ReadCount(std::int32_t& out, std::size_t minBytesEach, const char* what) {
    if (!ReadI32(out)) return false;
    if (out < 0) return Fail(std::string("negative ") + what);
    // With 9 bytes left and at least 2 for each item, a count of 4 passes and 5 fails.
    // minBytesEach must not be 0.
    if (static_cast<std::size_t>(out) > Remaining() / minBytesEach) {
        return Fail(std::string(what) + " " + std::to_string(out) + " is more than the " +
                    std::to_string(Remaining()) + " bytes left can hold");
    }
    return true;
}

// Caps the values of the whole stream at its length in bytes. An array's length is checked only
// against the bytes left at that point, and a run of nulls fills many elements from a few bytes,
// so without this total many arrays together could take memory out of all proportion to the
// stream.
bool Parser::Charge(std::size_t values) {
    if (values > bytes_.size() - valuesMade_) {
        return Fail("the stream holds more values than it has bytes");
    }
    valuesMade_ += values;
    return true;
}

bool Parser::ReadHeader() {
    std::uint8_t code = 0;
    std::int32_t headerId = 0, major = 0, minor = 0;
    if (!ReadU8(code)) return false;
    if (code != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
        return Fail("not a serialized stream: it starts with " + DescribeCode(code));
    }
    // headerId is read only to step over it. The root id is looked up in Resolve, once the objects
    // are known.
    if (!ReadI32(rootId_) || !ReadI32(headerId) || !ReadI32(major) || !ReadI32(minor)) return false;
    if (major != 1 || minor != 0) {
        return Fail("unsupported format version " + std::to_string(major) + "." +
                    std::to_string(minor));
    }
    return true;
}

bool Parser::ReadLibrary() {
    std::int32_t id = 0;
    std::string name;
    if (!ReadI32(id) || !ReadString(name)) return false;
    // A class without a library leaves its library field empty, so an empty name would look the
    // same.
    if (name.empty()) return Fail("a library has an empty name");
    // Must come before Insert, which sizes its table by the id's magnitude and does not check the
    // bound itself.
    if (!CheckId(id, "library")) return false;
    // The index is the slot that the push_back below fills, so nothing may be added to libraries_
    // in between.
    if (!libraryIds_.Insert(id, libraries_.size())) {
        return Fail("library id " + std::to_string(id) + " is defined twice");
    }
    libraries_.push_back(std::move(name));
    return true;
}

bool Parser::ReadPrimitiveCode(PrimitiveType& out) {
    std::uint8_t code = 0;
    if (!ReadU8(code)) return false;
    // Size 0 marks a code that is not supported. Refusing it here also keeps ReadArrayRecord from
    // dividing by zero.
    if (PrimitiveSize(code) == 0) return Fail("unsupported primitive type " + std::to_string(code));
    out = static_cast<PrimitiveType>(code);
    return true;
}

bool Parser::ReadTypeInfo(BinaryType kind, TypeInfo& out) {
    // ReadClassRecord passes the kind stored inside out itself. The parameter is a copy, so this
    // reset does not lose it.
    out = TypeInfo{};
    out.kind = kind;
    switch (kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return ReadPrimitiveCode(out.primitive);
        case BinaryType::SystemClass:
            return ReadString(out.className);
        case BinaryType::Class: {
            std::int32_t libraryId = 0;
            if (!ReadString(out.className) || !ReadI32(libraryId)) return false;
            // The library must have been announced earlier in the stream; a definition further on
            // does not help.
            const std::string* library = FindLibrary(libraryId);
            if (!library) {
                return Fail("member class " + out.className + " names undefined library " +
                            std::to_string(libraryId));
            }
            out.library = *library;
            return true;
        }
        // The other kinds have no further data after their type code.
        default:
            return true;
    }
}

// Serves library and class ids too, although it asks objectIds_: the three tables have the same
// bound.
bool Parser::CheckId(std::int32_t id, const char* what) {
    if (id == 0) return Fail(std::string("a ") + what + " has id 0");
    if (!objectIds_.Allowed(id)) {
        return Fail(std::string("a ") + what + " has id " + std::to_string(id) +
                    ", more than a stream of this length can have used");
    }
    return true;
}

// The pointer lasts until libraries_ grows, so the callers copy the name at once.
const std::string* Parser::FindLibrary(std::int32_t id) const {
    if (!libraryIds_.Allowed(id)) return nullptr;
    std::size_t at = libraryIds_.Find(id);
    return at == IdTable::kMissing ? nullptr : &libraries_[at];
}

// The pointer lasts until objects_ grows. Resolve calls this after the last record, when nothing
// is added any more.
const Entry* Parser::FindObject(std::int32_t id) const {
    if (!objectIds_.Allowed(id)) return nullptr;
    std::size_t at = objectIds_.Find(id);
    return at == IdTable::kMissing ? nullptr : &objects_[at];
}

// Strings, objects and arrays share one set of ids, so a reference can name its target by id
// alone.
bool Parser::Register(std::int32_t id, Entry entry) {
    if (!CheckId(id, "object")) return false;
    if (!objectIds_.Insert(id, objects_.size())) {
        return Fail("object id " + std::to_string(id) + " is used twice");
    }
    objects_.push_back(std::move(entry));
    return true;
}

// Reads a class record up to its member values, which follow through the frame. A full record
// declares a ClassInfo and files it under the object's own id; a class-with-id record reuses one
// filed earlier and has no names or types of its own.
bool Parser::ReadClassRecord(std::uint8_t code, int depth, bool topLevel, Value& out,
                             std::optional<Frame>& frame) {
    std::int32_t id = 0;
    if (!ReadI32(id)) return false;
    std::shared_ptr<const ClassInfo> info;
    if (code == static_cast<std::uint8_t>(RecordType::ClassWithId)) {
        std::int32_t metadataId = 0;
        if (!ReadI32(metadataId)) return false;
        std::size_t at =
            classIds_.Allowed(metadataId) ? classIds_.Find(metadataId) : IdTable::kMissing;
        if (at == IdTable::kMissing) {
            return Fail("class-with-id record refers to undefined class " +
                        std::to_string(metadataId));
        }
        // The valueType flag comes with the shared info, whatever the sign of this object's id.
        info = classes_[at];
    } else {
        auto declared = std::make_shared<ClassInfo>();
        std::int32_t count = 0;
        if (!ReadString(declared->name)) return false;
        // Each member takes at least a name length byte and a type byte.
        if (!ReadCount(count, 2, "member count")) return false;
        declared->members.resize(static_cast<std::size_t>(count));
        // The record holds all the names, then all the type codes, then the extra data of the
        // types that have some. Hence three passes: reading a member whole in one pass would take
        // the wrong bytes.
        for (auto& m : declared->members)
            if (!ReadString(m.name)) return false;
        for (auto& m : declared->members) {
            std::uint8_t kind = 0;
            if (!ReadU8(kind)) return false;
            if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                return Fail("member " + m.name + " has unknown type code " + std::to_string(kind));
            }
            m.type.kind = static_cast<BinaryType>(kind);
        }
        for (auto& m : declared->members)
            if (!ReadTypeInfo(m.type.kind, m.type)) return false;
        // A system class has no library id in its record, and its library stays empty.
        if (code == static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes)) {
            std::int32_t libraryId = 0;
            if (!ReadI32(libraryId)) return false;
            const std::string* library = FindLibrary(libraryId);
            if (!library) {
                return Fail("class " + declared->name + " names undefined library " +
                            std::to_string(libraryId));
            }
            declared->library = *library;
        }
        // The sign of the declaring object's id tells a value type from a reference type.
        declared->valueType = id < 0;
        info = declared;
        // A duplicate id fails in Register below.
        if (CheckId(id, "class") && classIds_.Insert(id, classes_.size())) classes_.push_back(info);
    }
    // For a top-level object, top_.size() is the slot Run pushes it into when this returns. For an
    // in-place one the index is not used.
    if (!Register(
            id, {topLevel ? Entry::Where::TopLevel : Entry::Where::InPlace, nullptr, top_.size()}))
        return false;
    ClassObject object;
    object.info = info;
    // Reserve little: a count is only checked against the bytes left.
    object.values.reserve(std::min<std::size_t>(info->members.size(), 16));
    out = Value::FromObject(std::move(object));
    // Taken from out, since the local object has been moved from. The members pointer stays good
    // after info goes, because the stored object holds its own share of the ClassInfo.
    frame = Frame{ValueAccess::Children(out), &info->members, nullptr, info->members.size(), depth};
    return true;
}

// Reads an array record up to its elements. The record types differ in how they state the element
// type; after that the frame treats them alike.
bool Parser::ReadArrayRecord(std::uint8_t code, int depth, bool topLevel, Value& out,
                             std::optional<Frame>& frame) {
    std::int32_t id = 0, length = 0;
    ArrayObject array;
    if (!ReadI32(id)) return false;
    switch (static_cast<RecordType>(code)) {
        case RecordType::BinaryArray: {
            std::uint8_t shape = 0, kind = 0;
            std::int32_t rank = 0;
            if (!ReadU8(shape) || !ReadI32(rank)) return false;
            // Shape 0 with rank 1 is followed by a single length and no lower bounds, the one
            // layout the code below reads.
            if (shape != 0 || rank != 1) {
                return Fail("unsupported array shape " + std::to_string(shape) + " of rank " +
                            std::to_string(rank) + " (only single-dimension arrays)");
            }
            if (!ReadCount(length, 1, "array length") || !ReadU8(kind)) return false;
            if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                return Fail("array has unknown element type code " + std::to_string(kind));
            }
            if (!ReadTypeInfo(static_cast<BinaryType>(kind), array.elementType)) return false;
            break;
        }
        case RecordType::ArraySinglePrimitive: {
            if (!ReadI32(length)) return false;
            if (!ReadPrimitiveCode(array.elementType.primitive)) return false;
            // Makes ReadNextValue take the elements as bare bits, with no record code before each.
            array.elementType.kind = BinaryType::Primitive;
            std::size_t size =
                PrimitiveSize(static_cast<std::uint8_t>(array.elementType.primitive));
            // Uses the real element size: with 20 bytes left and 8-byte elements, a length of 2
            // passes and 3 fails.
            if (length < 0 || static_cast<std::size_t>(length) > Remaining() / size) {
                return Fail("primitive array length " + std::to_string(length) +
                            " does not fit in the " + std::to_string(Remaining()) + " bytes left");
            }
            break;
        }
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            if (!ReadCount(length, 1, "array length")) return false;
            array.elementType = code == static_cast<std::uint8_t>(RecordType::ArraySingleString)
                                    ? TypeInfo::String()
                                    : TypeInfo::Object();
            break;
        default:
            return Fail("unexpected " + DescribeCode(code));
    }
    if (!Register(
            id, {topLevel ? Entry::Where::TopLevel : Entry::Where::InPlace, nullptr, top_.size()}))
        return false;
    array.elements.reserve(std::min<std::size_t>(static_cast<std::size_t>(length), 16));
    out = Value::FromArray(std::move(array));
    // The frame must point at the element type inside the stored array, as the local one is gone
    // when this returns.
    const ArrayObject* stored = out.AsArray();
    frame = Frame{ValueAccess::Children(out), nullptr, &stored->elementType,
                  static_cast<std::size_t>(length), depth};
    return true;
}

// Reads a record that defines a string, an object or an array, at the top of
// the stream or in place of a member. The caller pushes the frame, if any,
// once it has stored the value.
bool Parser::ReadObjectRecord(std::uint8_t code, int depth, bool topLevel, Value& out,
                              std::optional<Frame>& frame) {
    // Counts the nesting written in place. What references add is only known in Resolve, which
    // checks the limit again.
    if (depth > kMaxDepth) {
        return Fail("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    switch (static_cast<RecordType>(code)) {
        case RecordType::BinaryObjectString: {
            std::int32_t id = 0;
            std::string text;
            if (!ReadI32(id) || !ReadString(text)) return false;
            auto shared = std::make_shared<const std::string>(std::move(text));
            // The entry shares the text, so a top-level string needs no slot in top_: references
            // take it from here.
            if (!Register(id, {Entry::Where::String, shared})) return false;
            ValueAccess::SetString(out, std::move(shared));
            return true;
        }
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            return ReadClassRecord(code, depth, topLevel, out, frame);
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return ReadArrayRecord(code, depth, topLevel, out, frame);
        // Reached by codes that define no object, such as an end record inside an open object, and
        // by the two class records without member types, which do not say how to read their
        // values.
        default:
            return Fail("unexpected " + DescribeCode(code));
    }
}

// Reads the next member or element of the innermost open object or array.
bool Parser::ReadNextValue() {
    Frame& f = frames_.back();
    std::vector<Value>* values = f.values;
    // The declared type decides how the next bytes are read. The index is in range because Run
    // calls this only while the frame is not full.
    const TypeInfo& type = f.members ? (*f.members)[values->size()].type : *f.elementType;
    const int depth = f.depth;
    const bool inArray = f.members == nullptr;
    const std::size_t left = f.count - values->size();
    if (!Charge(1)) return false;

    // A declared primitive has no record code, so recordStart_ stays put and an error here reports
    // the last record that had one.
    if (type.kind == BinaryType::Primitive) {
        std::uint64_t bits = 0;
        if (!ReadBits(PrimitiveSize(static_cast<std::uint8_t>(type.primitive)), bits)) return false;
        values->push_back(Value::FromPrimitive({type.primitive, bits}));
        return true;
    }

    std::uint8_t code = 0;
    recordStart_ = pos_;
    if (!ReadU8(code)) return false;
    // A library may be announced just before the object that first needs it.
    while (code == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        if (!ReadLibrary()) return false;
        recordStart_ = pos_;
        if (!ReadU8(code)) return false;
    }
    switch (static_cast<RecordType>(code)) {
        case RecordType::ObjectNull:
            // A default Value is the null.
            values->emplace_back();
            return true;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
            std::int32_t run = 0;
            if (code == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
                std::uint8_t shortRun = 0;
                if (!ReadU8(shortRun)) return false;
                run = shortRun;
            } else if (!ReadI32(run)) {
                return false;
            }
            if (!inArray) return Fail("a run of nulls stands in for class members");
            // With 10 elements declared and 7 filled, left is 3: a run of 3 passes and 4 fails. A
            // longer run would carry the size past count, and Run, which tests for equality, would
            // not see the array as done.
            if (run < 1 || static_cast<std::size_t>(run) > left) {
                return Fail("a run of " + std::to_string(run) + " nulls does not fit the " +
                            std::to_string(left) + " array elements left");
            }
            // The first null was charged on entry, so a run of 5 charges 4 more.
            if (!Charge(static_cast<std::size_t>(run) - 1)) return false;
            values->resize(values->size() + static_cast<std::size_t>(run));
            return true;
        }
        case RecordType::MemberReference: {
            std::int32_t id = 0;
            if (!ReadI32(id)) return false;
            // The target may come later in the stream, so only its id is noted for now.
            values->push_back(ValueAccess::Reference(id, recordStart_));
            return true;
        }
        case RecordType::MemberPrimitiveTyped: {
            // A primitive carries its own type only where the declared type
            // says nothing (Object, or an element of an object array); one
            // standing in for a string, a class or an array could not be
            // written back under that declaration.
            if (type.kind != BinaryType::Object) {
                return Fail(std::string("a typed primitive stands in for ") +
                            (inArray ? "an array element" : "a member") + " declared " +
                            DescribeType(type));
            }
            PrimitiveType primitive{};
            std::uint64_t bits = 0;
            if (!ReadPrimitiveCode(primitive)) return false;
            if (!ReadBits(PrimitiveSize(static_cast<std::uint8_t>(primitive)), bits)) return false;
            values->push_back(Value::FromPrimitive({primitive, bits}));
            return true;
        }
        default: {
            Value v;
            std::optional<Frame> frame;
            if (!ReadObjectRecord(code, depth + 1, false, v, frame)) return false;
            values->push_back(std::move(v));
            // Run goes on with the new frame and comes back to this object once that is full. The
            // push may move the frames, so f must not be used after it.
            if (frame) frames_.push_back(*frame);
            return true;
        }
    }
}

// Moves every referenced object into the member that refers to it, walking
// the tree from the root with an explicit stack.
std::optional<Value> Parser::Resolve() {
    const Entry* rootEntry = FindObject(rootId_);
    // The header at offset 0 names the root, so errors about the root point there.
    recordStart_ = 0;
    if (!rootEntry) {
        Fail("the root object " + std::to_string(rootId_) + " is missing");
        return std::nullopt;
    }
    Value root;
    switch (rootEntry->where) {
        case Entry::Where::String:
            ValueAccess::SetString(root, rootEntry->text);
            break;
        case Entry::Where::InPlace:
            Fail("the root object is written inside another");
            return {};
        case Entry::Where::TopLevel: {
            TopLevel& t = top_[rootEntry->topIndex];
            // Claimed before the walk, so a member that refers back to the root fails as a cycle.
            t.claimed = true;
            root = std::move(t.value);
            break;
        }
    }
    // Lists of values still to visit, each with the depth of the object that owns it; the root has
    // depth 1.
    std::vector<std::pair<std::vector<Value>*, int>> stack;
    stack.reserve(16);
    if (auto* children = ValueAccess::Children(root)) stack.emplace_back(children, 1);
    while (!stack.empty()) {
        auto [values, depth] = stack.back();
        stack.pop_back();
        for (Value& v : *values) {
            if (const auto* ref = ValueAccess::AsReference(v)) {
                recordStart_ = ref->offset;
                // Copied out because overwriting v below destroys the reference that ref points
                // to.
                const std::int32_t id = ref->id;
                const Entry* entry = FindObject(id);
                if (!entry) {
                    Fail("reference to undefined object " + std::to_string(id));
                    return std::nullopt;
                }
                if (entry->where == Entry::Where::String) {
                    ValueAccess::SetString(v, entry->text);
                    continue;
                }
                if (entry->where == Entry::Where::InPlace) {
                    Fail("reference to object " + std::to_string(id) +
                         ", which is written inside another");
                    return std::nullopt;
                }
                TopLevel& target = top_[entry->topIndex];
                // If two members name object 7, the first takes it and the second fails here,
                // since a moved value cannot be handed out twice.
                if (target.claimed) {
                    Fail("object " + std::to_string(id) +
                         " is referenced more than once or from inside itself");
                    return std::nullopt;
                }
                target.claimed = true;
                v = std::move(target.value);
            }
            // Reached by a value just moved in as well as by one written in place, so the
            // references inside either are visited too.
            if (auto* children = ValueAccess::Children(v)) {
                // Joining adds depths up: an object 5 levels deep that lands at level 4 reaches
                // level 8, though each part passed the check while it was read.
                if (depth + 1 > kMaxDepth) {
                    Fail("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
                    return std::nullopt;
                }
                stack.emplace_back(children, depth + 1);
            }
        }
    }
    // Top-level objects that nothing refers to are dropped without an error.
    return root;
}

std::optional<Value> Parser::Run() {
    if (!ReadHeader()) return std::nullopt;
    for (;;) {
        // While a frame is open the next bytes belong to its object, so an end record counts as
        // the end only when no frame is left.
        if (!frames_.empty()) {
            // Tested before reading, so an object without members closes at once and ReadNextValue
            // never looks past the declared ones.
            if (frames_.back().values->size() == frames_.back().count) {
                frames_.pop_back();
            } else if (!ReadNextValue()) {
                return std::nullopt;
            }
            continue;
        }
        recordStart_ = pos_;
        std::uint8_t code = 0;
        if (!ReadU8(code)) return std::nullopt;
        if (code == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
        if (code == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
            if (!ReadLibrary()) return std::nullopt;
            continue;
        }
        Value v;
        std::optional<Frame> frame;
        if (!ReadObjectRecord(code, 1, true, v, frame)) return std::nullopt;
        if (v.kind() == Value::Kind::String) continue;  // kept in objects_
        // Must directly follow the read, because the object was registered under the current size
        // of top_ as its index.
        top_.push_back({std::move(v)});
        if (frame) frames_.push_back(*frame);
    }
    if (pos_ != bytes_.size()) {
        // The error points at the first extra byte.
        recordStart_ = pos_;
        Fail(std::to_string(bytes_.size() - pos_) + " bytes follow the end record");
        return std::nullopt;
    }
    return Resolve();
}

}  // namespace

// A null error is allowed, and *error is left alone on success. Strings are copied out of bytes,
// so the tree does not need them afterwards.
std::optional<Value> Read(std::span<const std::uint8_t> bytes, ReadError* error) {
    Parser parser(bytes);
    std::optional<Value> root = parser.Run();
    if (!root && error) *error = parser.error();
    return root;
}

}  // namespace zapper::nrbf

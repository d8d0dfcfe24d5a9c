#pragma once
// The object model that MS-NRBF streams are read into and written from: a
// tree whose root is the stream's root object. Class instances and arrays are
// owned by the member or element that holds them, so a tree cannot share or
// cycle; strings are immutable and may be shared between members, the way a
// stream refers back to a string it wrote before.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/save/NrbfTypes.h"

namespace zapper::nrbf {

// A primitive as the stream holds it. Keeping the raw bits (rather than a
// decoded C++ value) lets any primitive be read and written back unchanged.
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    std::uint64_t bits = 0;  // the value's little-endian bytes, zero-extended

    static Primitive Bool(bool value);
    static Primitive Int32(std::int32_t value);
    bool AsBool() const { return bits != 0; }  // any non-zero byte is true
    std::int32_t AsInt32() const { return static_cast<std::int32_t>(bits); }

    bool operator==(const Primitive&) const = default;
};

struct MemberInfo {
    std::string name;
    TypeInfo type;
    bool operator==(const MemberInfo&) const = default;
};

// What a class record declares: shared by every instance of the class.
struct ClassInfo {
    std::string name;     // full type name, e.g. "PlayerData"
    std::string library;  // full library name; empty for a system class
    // A value struct: written in place, under a negative id, where it is used.
    // That is how instances are written, not what the stream declares about
    // the class, so it takes no part in comparisons.
    bool valueType = false;
    std::vector<MemberInfo> members;  // in declaration order

    bool operator==(const ClassInfo& other) const {
        return name == other.name && library == other.library && members == other.members;
    }
};

class ClassObject;
class ArrayObject;

class Value {
  public:
    enum class Kind { Null, Primitive, String, Object, Array };

    Value();  // null
    static Value FromPrimitive(Primitive primitive);
    static Value FromString(std::string text);
    static Value FromObject(ClassObject object);
    static Value FromArray(ArrayObject array);

    Value(Value&&) noexcept;
    Value& operator=(Value&&) noexcept;
    ~Value();

    Kind kind() const;
    bool IsNull() const { return kind() == Kind::Null; }
    // Each returns null unless the value is of that kind.
    const Primitive* AsPrimitive() const;
    const std::string* AsString() const;
    const ClassObject* AsObject() const;
    const ArrayObject* AsArray() const;

    // Deep comparison; strings by content.
    bool operator==(const Value& other) const;

  private:
    friend struct ValueAccess;  // the reader: fills in references it resolves
    struct Reference {
        std::int32_t id;
        std::uint32_t offset;  // of the reference record, for messages
    };
    using Storage =
        std::variant<std::monostate, Primitive, std::shared_ptr<const std::string>,
                     std::unique_ptr<ClassObject>, std::unique_ptr<ArrayObject>, Reference>;
    Storage v_;
};

class ClassObject {
  public:
    std::shared_ptr<const ClassInfo> info;  // never null in a valid tree
    std::vector<Value> values;              // one for each of info->members, in order

    bool operator==(const ClassObject& other) const;
};

class ArrayObject {
  public:
    TypeInfo elementType;
    std::vector<Value> elements;

    bool operator==(const ArrayObject& other) const = default;
};

}  // namespace zapper::nrbf

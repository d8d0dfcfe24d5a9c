#pragma once
// The codes of the MS-NRBF binary format (the streams .NET's BinaryFormatter
// writes) and the type description that class members and array elements
// carry in it. Values are the on-disk codes.
#include <cstdint>
#include <string>

namespace zapper::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Char (variable-length UTF-8) and Decimal (a text record) are left out: no
// save holds them, and a stream that does is refused as foreign.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// Bytes a primitive takes in the stream; 0 for a code this layer does not know.
int PrimitiveSize(std::uint8_t code);

// The declared type of a class member or of an array's elements.
struct TypeInfo {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Boolean;  // Primitive and PrimitiveArray only
    std::string className;  // SystemClass and Class only: full name, e.g. "Skin" or "Skin[]"
    std::string library;    // Class only: full name of the library that defines the class

    static TypeInfo Primitive(PrimitiveType type);
    static TypeInfo String();
    static TypeInfo Object();
    static TypeInfo Class(std::string className, std::string library);

    bool operator==(const TypeInfo&) const = default;
};

}  // namespace zapper::nrbf

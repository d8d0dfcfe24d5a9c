/*
 * Gives the stream width of a primitive from its type code and builds the type descriptions that
 * members and array elements declare. The factories start from a default TypeInfo and set just the
 * fields their kind uses, so descriptions of one type built here compare equal field by field.
 */
#include "platform/save/NrbfTypes.h"

#include <utility>

namespace zapper::nrbf {

int PrimitiveSize(std::uint8_t code) {
    switch (static_cast<PrimitiveType>(code)) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
    }
    // Reached by codes without a case above, such as 5; the writer takes 0 as a refusal.
    return 0;
}

TypeInfo TypeInfo::Primitive(PrimitiveType type) {
    TypeInfo t;
    t.kind = BinaryType::Primitive;
    t.primitive = type;
    return t;
}

TypeInfo TypeInfo::String() {
    TypeInfo t;
    t.kind = BinaryType::String;
    return t;
}

TypeInfo TypeInfo::Object() {
    return TypeInfo{};
}

TypeInfo TypeInfo::Class(std::string className, std::string library) {
    TypeInfo t;
    t.kind = BinaryType::Class;
    t.className = std::move(className);
    t.library = std::move(library);
    return t;
}

}  // namespace zapper::nrbf

/*
 * Builds, inspects and compares the values of a tree. A factory starts from a null Value and
 * stores one alternative in its variant; kind() tells the alternative from the variant's index,
 * and the As accessors hand out pointers into what the value holds, not copies. Comparison comes
 * back to Value for the members of objects and the elements of arrays, so it recurses as deep as
 * the tree nests.
 */
#include "platform/save/NrbfValue.h"

#include <utility>

namespace zapper::nrbf {

Primitive Primitive::Bool(bool value) {
    return {PrimitiveType::Boolean, value ? 1u : 0u};
}

Primitive Primitive::Int32(std::int32_t value) {
    // -1 is kept as 0x00000000FFFFFFFF; widening the signed value directly would set the upper 32
    // bits too.
    return {PrimitiveType::Int32, static_cast<std::uint32_t>(value)};
}

// Defaulted here because unique_ptr needs ClassObject and ArrayObject complete to delete them, and
// inside Value they are only declared.
Value::Value() = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

Value Value::FromPrimitive(Primitive primitive) {
    Value v;
    v.v_ = primitive;
    return v;
}

Value Value::FromString(std::string text) {
    Value v;
    v.v_ = std::make_shared<const std::string>(std::move(text));
    return v;
}

Value Value::FromObject(ClassObject object) {
    Value v;
    v.v_ = std::make_unique<ClassObject>(std::move(object));
    return v;
}

Value Value::FromArray(ArrayObject array) {
    Value v;
    v.v_ = std::make_unique<ArrayObject>(std::move(array));
    return v;
}

Value::Kind Value::kind() const {
    // The numbers follow the order of the alternatives in Storage, so the two must change
    // together.
    switch (v_.index()) {
        case 1:
            return Kind::Primitive;
        case 2:
            return Kind::String;
        case 3:
            return Kind::Object;
        case 4:
            return Kind::Array;
        default:
            return Kind::Null;  // an unresolved reference never leaves the reader
    }
}

const Primitive* Value::AsPrimitive() const {
    return std::get_if<Primitive>(&v_);
}

const std::string* Value::AsString() const {
    auto* s = std::get_if<std::shared_ptr<const std::string>>(&v_);
    return s ? s->get() : nullptr;
}

const ClassObject* Value::AsObject() const {
    auto* o = std::get_if<std::unique_ptr<ClassObject>>(&v_);
    return o ? o->get() : nullptr;
}

const ArrayObject* Value::AsArray() const {
    auto* a = std::get_if<std::unique_ptr<ArrayObject>>(&v_);
    return a ? a->get() : nullptr;
}

bool Value::operator==(const Value& other) const {
    if (kind() != other.kind()) return false;
    switch (kind()) {
        case Kind::Null:
            return true;
        case Kind::Primitive:
            return *AsPrimitive() == *other.AsPrimitive();
        case Kind::String:
            return *AsString() == *other.AsString();
        case Kind::Object:
            return *AsObject() == *other.AsObject();
        case Kind::Array:
            return *AsArray() == *other.AsArray();
    }
    return false;
}

bool ClassObject::operator==(const ClassObject& other) const {
    // The same pointer settles it at once; separately built infos compare by content, and a null
    // info equals just another null.
    bool sameInfo = info == other.info || (info && other.info && *info == *other.info);
    return sameInfo && values == other.values;
}

}  // namespace zapper::nrbf

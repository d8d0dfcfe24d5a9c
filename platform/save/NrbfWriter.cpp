/*
 * Turns a value tree into stream bytes, appended to one buffer. Run writes the header and takes
 * values off a queue until none is left; a class object or array met inside another leaves a
 * reference in place and joins the queue under the id just given. Value structs are written in
 * place instead, by recursion. Ids come from one counter, so the order of calls decides the
 * numbers in the file. A refusal at any depth passes up as false, and Write then drops the bytes
 * made so far.
 */
#include "platform/save/NrbfWriter.h"

#include <deque>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

namespace zapper::nrbf {

void AppendRecordType(std::vector<std::uint8_t>& out, RecordType type) {
    out.push_back(static_cast<std::uint8_t>(type));
}

void AppendInt32(std::vector<std::uint8_t>& out, std::int32_t v) {
    const auto bits = static_cast<std::uint32_t>(v);
    // Low byte first, whatever the host's byte order: 258 goes out as 02 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

bool AppendText(std::vector<std::uint8_t>& out, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    std::size_t n = text.size();
    // Seven bits to a byte, lowest first, the top bit set while more follow: length 300 becomes AC
    // 02, while 127 still fits in one byte.
    for (; n >= 0x80; n >>= 7) out.push_back(static_cast<std::uint8_t>(n | 0x80));
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), text.begin(), text.end());
    return true;
}

namespace {

constexpr std::int32_t kHeaderId = -1;

class Writer {
  public:
    bool Run(const Value& root);
    std::vector<std::uint8_t>& bytes() { return out_; }

  private:
    std::int32_t NextId() { return counter_++; }
    void U8(std::uint8_t b) { out_.push_back(b); }
    void Code(RecordType type) { AppendRecordType(out_, type); }
    void I32(std::int32_t v) { AppendInt32(out_, v); }
    void Bits(int size, std::uint64_t bits);
    bool Text(const std::string& text) { return AppendText(out_, text); }
    bool CountOf(std::size_t n);
    bool Library(const std::string& name);
    bool TypeDetails(const TypeInfo& type);
    bool String(const std::string& text);
    bool Class(const ClassObject& object, std::int32_t id);
    bool Member(const TypeInfo& declared, const Value& value);
    bool Record(const Value& value, bool primitiveAllowed);
    bool Array(const ArrayObject& array, std::int32_t id);
    void Nulls(std::size_t& run);

    std::vector<std::uint8_t> out_;
    std::int32_t counter_ = 1;
    std::unordered_map<std::string, std::int32_t> libraries_;
    std::unordered_map<std::string, std::int32_t> strings_;
    // Plain pointers into the tree being written, as in queue_, so the tree must stay alive and
    // unchanged until Run returns.
    std::vector<std::pair<const ClassInfo*, std::int32_t>> classes_;  // declared, by first id
    std::deque<std::pair<const Value*, std::int32_t>> queue_;         // referenced, not yet written
};

void Writer::Bits(int size, std::uint64_t bits) {
    for (int i = 0; i < size; ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

bool Writer::CountOf(std::size_t n) {
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
    I32(static_cast<std::int32_t>(n));
    return true;
}

// True means the name has an id in libraries_, which the later at() lookups rely on. It may append
// a whole record, so it has to be called before the record that needs the id is begun.
bool Writer::Library(const std::string& name) {
    if (name.empty()) return false;
    if (libraries_.contains(name)) return true;
    std::int32_t id = NextId();
    libraries_.emplace(name, id);
    Code(RecordType::BinaryLibrary);
    I32(id);
    return Text(name);
}

// Writes what follows a type's kind byte: a primitive code, a class name, or a class name and
// library id. The other kinds have nothing to add.
bool Writer::TypeDetails(const TypeInfo& type) {
    switch (type.kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            U8(static_cast<std::uint8_t>(type.primitive));
            return PrimitiveSize(static_cast<std::uint8_t>(type.primitive)) != 0;
        case BinaryType::SystemClass:
            return Text(type.className);
        case BinaryType::Class:
            if (!Text(type.className)) return false;
            I32(libraries_.at(type.library));
            return true;
        default:
            return true;
    }
}

bool Writer::String(const std::string& text) {
    // Taken before the lookup, so a repeat uses up an id as well: if a text first gets 3 and comes
    // again at 4, the reference names 3 and the next id is 5.
    const std::int32_t id = NextId();
    auto [it, isNew] = strings_.emplace(text, id);
    if (!isNew) {
        Code(RecordType::MemberReference);
        I32(it->second);
        return true;
    }
    Code(RecordType::BinaryObjectString);
    I32(id);
    return Text(text);
}

bool Writer::Class(const ClassObject& object, std::int32_t id) {
    // The member loop at the end indexes values by member, so the two counts must agree.
    if (!object.info || object.values.size() != object.info->members.size()) return false;
    const ClassInfo& info = *object.info;
    // 0 stands for "not declared yet". Real ids are never 0 but can be negative, when the first
    // instance was a value struct, so the test below is against 0 and not for a positive id.
    std::int32_t metadataId = 0;
    for (const auto& [known, knownId] : classes_) {
        // The pointer test is a shortcut; infos built separately but equal in content count as one
        // class too.
        if (known == &info || *known == info) {
            metadataId = knownId;
            break;
        }
    }
    if (metadataId != 0) {
        Code(RecordType::ClassWithId);
        I32(id);
        I32(metadataId);
    } else {
        const bool system = info.library.empty();
        // Library records cannot sit inside a class record, so the class's own library and those
        // of its members are announced before its code is written.
        if (!system && !Library(info.library)) return false;
        for (const auto& m : info.members)
            if (m.type.kind == BinaryType::Class && !Library(m.type.library)) return false;
        Code(system ? RecordType::SystemClassWithMembersAndTypes
                    : RecordType::ClassWithMembersAndTypes);
        I32(id);
        if (!Text(info.name) || !CountOf(info.members.size())) return false;
        for (const auto& m : info.members)
            if (!Text(m.name)) return false;
        // All the kinds come first, then all the details: an Int32 member followed by a string
        // gives 00 01, then 08.
        for (const auto& m : info.members) U8(static_cast<std::uint8_t>(m.type.kind));
        for (const auto& m : info.members)
            if (!TypeDetails(m.type)) return false;
        if (!system) I32(libraries_.at(info.library));
        // Registered before the member values are written, so a value struct of the same class
        // nested among them already finds it.
        classes_.emplace_back(&info, id);
    }
    for (std::size_t i = 0; i < info.members.size(); ++i)
        if (!Member(info.members[i].type, object.values[i])) return false;
    return true;
}

bool Writer::Member(const TypeInfo& declared, const Value& value) {
    if (declared.kind != BinaryType::Primitive) {
        return Record(value, declared.kind == BinaryType::Object);
    }
    const Primitive* p = value.AsPrimitive();
    // A declared primitive goes out as bare bytes with no code in front, so a null or another type
    // could not be told apart on reading. Int32 5 is 05 00 00 00 here, but 08 08 05 00 00 00 in an
    // Object member.
    if (!p || p->type != declared.primitive ||
        PrimitiveSize(static_cast<std::uint8_t>(p->type)) == 0)
        return false;
    Bits(PrimitiveSize(static_cast<std::uint8_t>(p->type)), p->bits);
    return true;
}

// A member or element that is not declared primitive: a record of its own.
bool Writer::Record(const Value& value, bool primitiveAllowed) {
    switch (value.kind()) {
        case Value::Kind::Null:
            Code(RecordType::ObjectNull);
            return true;
        case Value::Kind::Primitive: {
            const Primitive& p = *value.AsPrimitive();
            if (!primitiveAllowed || PrimitiveSize(static_cast<std::uint8_t>(p.type)) == 0)
                return false;
            Code(RecordType::MemberPrimitiveTyped);
            U8(static_cast<std::uint8_t>(p.type));
            Bits(PrimitiveSize(static_cast<std::uint8_t>(p.type)), p.bits);
            return true;
        }
        case Value::Kind::String:
            return String(*value.AsString());
        case Value::Kind::Object: {
            const ClassObject& object = *value.AsObject();
            // Written right here, inside the enclosing record; with the counter at 4 it gets id
            // -4.
            if (object.info && object.info->valueType) return Class(object, -NextId());
            break;
        }
        case Value::Kind::Array:
            break;
    }
    // The id is given at the first mention, but the body waits in the queue, because the record
    // around this reference is still being written.
    const std::int32_t id = NextId();
    queue_.emplace_back(&value, id);
    Code(RecordType::MemberReference);
    I32(id);
    return true;
}

// Picks the shortest form for the run and resets it: one null takes one byte, 2 to 255 take two,
// and more take five. A run of 0 writes nothing. The cast to int32 fits because CountOf has
// already bounded the array's length.
void Writer::Nulls(std::size_t& run) {
    if (run == 1) {
        Code(RecordType::ObjectNull);
    } else if (run > 1 && run < 256) {
        Code(RecordType::ObjectNullMultiple256);
        U8(static_cast<std::uint8_t>(run));
    } else if (run >= 256) {
        Code(RecordType::ObjectNullMultiple);
        I32(static_cast<std::int32_t>(run));
    }
    run = 0;
}

bool Writer::Array(const ArrayObject& array, std::int32_t id) {
    const TypeInfo& element = array.elementType;
    switch (element.kind) {
        case BinaryType::Primitive:
            Code(RecordType::ArraySinglePrimitive);
            I32(id);
            if (!CountOf(array.elements.size())) return false;
            U8(static_cast<std::uint8_t>(element.primitive));
            // Primitive elements are packed without record codes, so a null among them is refused
            // rather than counted as a run.
            for (const Value& v : array.elements)
                if (!Member(element, v)) return false;
            return true;
        case BinaryType::String:
        case BinaryType::Object:
            Code(element.kind == BinaryType::String ? RecordType::ArraySingleString
                                                    : RecordType::ArraySingleObject);
            I32(id);
            if (!CountOf(array.elements.size())) return false;
            break;
        default:
            // Announced ahead of the array's code, since TypeDetails looks the library's id up in
            // the middle of the record.
            if (element.kind == BinaryType::Class && !Library(element.library)) return false;
            Code(RecordType::BinaryArray);
            I32(id);
            U8(0);  // single: one dimension, lower bound 0
            I32(1);
            if (!CountOf(array.elements.size())) return false;
            U8(static_cast<std::uint8_t>(element.kind));
            if (!TypeDetails(element)) return false;
            break;
    }
    std::size_t nulls = 0;
    for (const Value& v : array.elements) {
        if (v.IsNull()) {
            ++nulls;
            continue;
        }
        // The pending run has to go out before the value that ends it, or the elements would
        // change places.
        Nulls(nulls);
        if (!Record(v, element.kind == BinaryType::Object)) return false;
    }
    // Nulls at the end of the array have no value after them to trigger the write.
    Nulls(nulls);
    return true;
}

bool Writer::Run(const Value& root) {
    if (root.kind() == Value::Kind::Null || root.kind() == Value::Kind::Primitive) return false;
    Code(RecordType::SerializedStreamHeader);
    // Read without advancing: the NextId call for the root, here or in String, then hands out this
    // same number.
    I32(counter_);  // the root takes the first id
    I32(kHeaderId);
    I32(1);  // format version 1.0
    I32(0);
    // A string root is written at once, as the queue holds class objects and arrays alone; the
    // loop below relies on that when it takes whatever is not an object for an array.
    if (const std::string* text = root.AsString()) {
        if (!String(*text)) return false;
    } else {
        queue_.emplace_back(&root, NextId());
    }
    while (!queue_.empty()) {
        // Copied out, since the pop destroys the entry, and writing the value may add more to the
        // queue.
        auto [value, id] = queue_.front();
        queue_.pop_front();
        bool ok = value->AsObject() ? Class(*value->AsObject(), id) : Array(*value->AsArray(), id);
        if (!ok) return false;
    }
    Code(RecordType::MessageEnd);
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Write(const Value& root) {
    Writer writer;
    if (!writer.Run(root)) return std::nullopt;
    return std::move(writer.bytes());
}

}  // namespace zapper::nrbf

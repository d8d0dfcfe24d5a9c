/*
 * Checks the bytes Write() produces for a tree of values, and the trees it must refuse. Exact
 * output is compared with files from the test data and with streams spelled out through
 * StreamBuilder. A larger tree is written, read back with Read() and written again. The small
 * helpers at the top build these trees without validating them, so the same helpers serve the
 * refusal cases at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/save/NrbfReader.h"
#include "platform/save/NrbfWriter.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace zapper::nrbf {
namespace {

using testing::StreamBuilder;
using testing::Vector;
using Bytes = std::vector<std::uint8_t>;

// The description is shared and immutable, so several objects can point to one class, as the two
// nodes and two points of the round-trip tree do.
std::shared_ptr<const ClassInfo> Class(std::string name, std::string library, bool valueType,
                                       std::vector<MemberInfo> members) {
    return std::make_shared<const ClassInfo>(
        ClassInfo{std::move(name), std::move(library), valueType, std::move(members)});
}

// Values go in member order. Neither their number nor their types are compared with the class
// here.
Value Object(std::shared_ptr<const ClassInfo> info, std::vector<Value> values) {
    ClassObject o;
    o.info = std::move(info);
    o.values = std::move(values);
    return Value::FromObject(std::move(o));
}

// Moves temporaries into the vector, which a braced list could not do, as the elements of an
// initializer_list are const and have to be copied. The fold runs from left to right and so keeps
// the argument order.
template <class... V>
std::vector<Value> Values(V&&... v) {
    std::vector<Value> out;
    (out.push_back(std::forward<V>(v)), ...);
    return out;
}

Value Array(TypeInfo element, std::vector<Value> elements) {
    ArrayObject a;
    a.elementType = std::move(element);
    a.elements = std::move(elements);
    return Value::FromArray(std::move(a));
}

TEST(NrbfWriter, WritesRootsThatAreNotClassesLikeDotNet) {
    for (const char* file : {"other-string-root.bin", "other-int-array-root.bin"}) {
        Bytes original = Vector(file);
        std::optional<Value> root = Read(original);
        ASSERT_TRUE(root) << file;
        // Write() returns an optional, and an empty one equals no byte vector, so a refusal fails
        // here as well.
        EXPECT_EQ(Write(*root), original) << file;
    }
}

// A's member type names L2, so both library records have to precede A's class record, although the
// object of class B only comes later.
TEST(NrbfWriter, AnnouncesEachLibraryBeforeTheFirstClassNamingIt) {
    auto inner = Class("B", "L2", true, {{"s", TypeInfo::String()}});
    auto outer = Class("A", "L1", false, {{"b", TypeInfo::Class("B", "L2")}});
    Value root = Object(outer, Values(Object(inner, Values(Value::FromString("x")))));

    StreamBuilder expected;
    // Ids are handed out from one counter: 1 for the root, 2 and 3 for the libraries, 4 for the
    // inner object and 5 for the string. The inner object is a value type, and its id is written
    // negated, as -4.
    expected.Header()
        .U8(12)
        .I32(2)
        .Text("L1")
        .U8(12)
        .I32(3)
        .Text("L2")
        .U8(5)
        .I32(1)
        .Text("A")
        .I32(1)
        .Text("b")
        .U8(4)
        .Text("B")
        .I32(3)
        .I32(2)
        .U8(5)
        .I32(-4)
        .Text("B")
        .I32(1)
        .Text("s")
        .U8(1)
        .I32(3)
        .String(5, "x")
        .End();
    EXPECT_EQ(Write(root), expected.bytes);
}

TEST(NrbfWriter, MergesRunsOfNullElements) {
    struct Case {
        std::size_t nulls;
        Bytes run;
    };
    // A lone null has its own one-byte record. Runs of 2 to 255 use code 0x0d with a one-byte
    // count; from 256 on the count needs the four-byte form of 0x0e, where 00 01 00 00 is 256 in
    // little-endian order.
    const Case cases[] = {
        {0, {}},
        {1, {0x0a}},
        {2, {0x0d, 0x02}},
        {255, {0x0d, 0xff}},
        {256, {0x0e, 0x00, 0x01, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        // Default-constructed values are the nulls.
        Value root = Array(TypeInfo::String(), std::vector<Value>(c.nulls));
        StreamBuilder expected;
        expected.Header().StringArray(1, static_cast<std::int32_t>(c.nulls));
        expected.bytes.insert(expected.bytes.end(), c.run.begin(), c.run.end());
        expected.End();
        EXPECT_EQ(Write(root), expected.bytes) << c.nulls << " nulls";
    }
}

TEST(NrbfWriter, TreesReadBackEqual) {
    auto point =
        Class("Point", "Geometry, Version=2.0.0.0", true,
              {{"x", TypeInfo::Primitive(PrimitiveType::Double)}, {"tag", TypeInfo::Object()}});
    auto node = Class("Node", "Graph", false,
                      {{"name", TypeInfo::String()},
                       {"next", TypeInfo::Class("Node", "Graph")},
                       {"where", TypeInfo::Class("Point", "Geometry, Version=2.0.0.0")},
                       {"extra", TypeInfo::Object()}});
    auto system =
        Class("System.Version", "", false, {{"major", TypeInfo::Primitive(PrimitiveType::Int64)}});
    auto pointAt = [&](double x, Value tag) {
        std::uint64_t bits;  // no std::bit_cast in libc++ 13
        std::memcpy(&bits, &x, sizeof bits);
        return Object(point,
                      Values(Value::FromPrimitive({PrimitiveType::Double, bits}), std::move(tag)));
    };
    // The inner node ends the list with a null "next". 1 << 40 does not fit in 32 bits, so an
    // Int64 cut short would show up in the comparison.
    Value tail = Object(
        node,
        Values(Value::FromString("tail"), Value(), pointAt(-1.5, Value::FromString("shared")),
               Object(system, Values(Value::FromPrimitive({PrimitiveType::Int64, 1ull << 40})))));
    // "extra" is declared as Object and holds an array that mixes a run of two nulls with a
    // string, a Boolean and a nested array, so a run has to stop where real elements begin.
    Value root = Object(
        node,
        Values(
            Value::FromString("head"), std::move(tail),
            pointAt(2.25, Value::FromPrimitive(Primitive::Int32(-7))),
            Array(TypeInfo::Object(),
                  Values(Value(), Value(), Value::FromString("shared"),
                         Value::FromPrimitive(Primitive::Bool(true)),
                         Array(TypeInfo::Primitive(PrimitiveType::UInt16),
                               Values(Value::FromPrimitive({PrimitiveType::UInt16, 0xbeef})))))));
    std::optional<Bytes> bytes = Write(root);
    ASSERT_TRUE(bytes);
    ReadError error;
    std::optional<Value> back = Read(*bytes, &error);
    ASSERT_TRUE(back) << error.reason << " at " << error.offset;
    EXPECT_TRUE(*back == root);
    // Equal trees must also give equal bytes, so loading and saving again leaves a file unchanged.
    EXPECT_EQ(Write(*back), bytes);
}

TEST(NrbfWriter, RefusesTreesThatDoNotFitTheFormat) {
    auto flag = Class("F", "L", false, {{"on", TypeInfo::Primitive(PrimitiveType::Boolean)}});
    auto orphan = Class("O", "L", false, {{"c", TypeInfo::Class("C", "")}});
    struct Case {
        const char* name;
        Value root;
    };
    // Primitive members are stored as bare bytes without a record, which leaves no way to express
    // a null or a value of another type. In the last case the value is null, so the refusal has to
    // come from the class description.
    Case cases[] = {
        {"null root", Value()},
        {"primitive root", Value::FromPrimitive(Primitive::Int32(1))},
        {"too few values", Object(flag, {})},
        {"string in a primitive member", Object(flag, Values(Value::FromString("yes")))},
        {"Int32 in a Boolean member",
         Object(flag, Values(Value::FromPrimitive(Primitive::Int32(1))))},
        {"null in a primitive member", Object(flag, Values(Value()))},
        {"primitive in a string array",
         Array(TypeInfo::String(), Values(Value::FromPrimitive(Primitive::Int32(1))))},
        {"class type without a library", Object(orphan, Values(Value()))},
    };
    for (const Case& c : cases) EXPECT_FALSE(Write(c.root)) << c.name;
}

}  // namespace
}  // namespace zapper::nrbf

#pragma once
// Writes a tree of NrbfValue.h as an MS-NRBF stream, byte for byte the way
// .NET's BinaryFormatter writes the same graph, so a .NET program reads our
// saves and our files compare equal to ones it wrote:
// - the header names root id 1; libraries are announced just before the
//   first class record that names them;
// - one id counter serves libraries, strings, arrays and objects; a value
//   struct gets the negative of the counter and is written in place; class
//   objects and arrays are member references, written in order after the
//   record that refers to them;
// - a string already written becomes a reference to its first record, still
//   using up a counter value; equal strings count as the same string;
// - the first instance of a class carries its members and types, later ones
//   are class-with-id records naming the first one's id;
// - consecutive null array elements are written as one run.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/save/NrbfValue.h"

namespace zapper::nrbf {

// Nothing when the tree does not fit the format: a null or primitive root, a
// class object whose value count differs from its members, a primitive
// member or element of another primitive type, a class type without a
// library, text longer than 2 GiB.
std::optional<std::vector<std::uint8_t>> Write(const Value& root);

// The stream's smallest pieces, appended to `out`, for a writer of one fixed
// record shape that skips the tree (the level save, written every few
// seconds of play without allocating).
void AppendRecordType(std::vector<std::uint8_t>& out, RecordType type);
void AppendInt32(std::vector<std::uint8_t>& out, std::int32_t v);
// Length as a 7-bit varint, then the UTF-8 bytes; false (nothing appended)
// past 2 GiB.
bool AppendText(std::vector<std::uint8_t>& out, std::string_view text);

}  // namespace zapper::nrbf

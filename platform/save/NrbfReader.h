#pragma once
// Reads an MS-NRBF stream into the object model of NrbfValue.h. The reader
// is written for files that may be damaged or hostile: it never trusts a
// length, count or id before checking it against the bytes left, never
// recurses on the input's nesting and answers "nothing" instead of throwing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/save/NrbfValue.h"

namespace zapper::nrbf {

// Trees nested deeper than this are refused; it bounds every walk over a tree
// that was read, its destruction included. The game's saves are three deep.
inline constexpr int kMaxDepth = 64;

struct ReadError {
    std::size_t offset = 0;  // byte offset of the record at fault
    std::string reason;
};

// Returns the stream's root value, or nothing (and *error, when given) when
// the stream is truncated or damaged, or uses what this layer leaves out:
// - objects referenced twice or from inside themselves (shared or cyclic
//   graphs), references to objects written in place, ids used twice;
// - class records without member types, method-call records, arrays that are
//   jagged, multi-dimensional or offset, Char and Decimal primitives;
// - a typed primitive record where the declared type is not Object (a
//   member declared string, class or array, an element of a string or class
//   array), which no writer of the format produces;
// - text that is not UTF-8, a version other than 1.0, bytes after the end.
// Any library name is accepted. The tree holds at most one value for each
// byte of input, so a 5-byte run of nulls cannot ask for millions of them.
std::optional<Value> Read(std::span<const std::uint8_t> bytes, ReadError* error = nullptr);

}  // namespace zapper::nrbf

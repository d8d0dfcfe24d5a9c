#pragma once
// Reading a content file's text into JSON. Every error of the JSON library
// (broken syntax, a number too large for a double, nesting too deep) becomes
// a ContentError that names the file, the line and column, and the object,
// component and field being read when the text went wrong.
#include <string>
#include <string_view>

#include "platform/core/Fields.h"

namespace zapper {

// Deeper JSON than this is refused while parsing: no content needs it, and
// everything that walks a document afterwards (messages, hashes) recurses.
inline constexpr int kMaxContentJsonDepth = 1024;

Json ParseContentJson(std::string_view text, const std::string& path);

// A JSON library error's message without its "[json.exception.parse_error.101] "
// prefix, for messages that name the place themselves.
std::string JsonLibraryMessage(const char* what);

}  // namespace zapper

#pragma once
// Strict UTF-8 check for the text a save holds: no overlong forms, no
// surrogates, nothing past U+10FFFF. Saves only hold text the game (or .NET)
// encoded, so anything else means the file is damaged.
#include <string_view>

namespace zapper {

bool IsValidUtf8(std::string_view text);

}  // namespace zapper

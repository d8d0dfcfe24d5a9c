#pragma once
// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
// Saves only hold text the game (or .NET) encoded, so anything else there
// means the file is damaged; the font draws anything else as U+FFFD.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zapper {

// Decodes the code point at `i` into `cp` and moves `i` past it; false, with
// `i` where it was, when no valid sequence starts there. `i` < text.size().
inline bool DecodeUtf8(std::string_view text, std::size_t& i, std::uint32_t& cp) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (b < 0x80) {
        cp = b;
        ++i;
        return true;
    }
    int extra = 0;
    std::uint32_t min = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3, cp = b & 0x07, min = 0x10000;
    } else {
        return false;
    }
    if (text.size() - i <= static_cast<std::size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<std::uint8_t>(text[i + std::size_t(k)]);
        if ((c & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += std::size_t(extra) + 1;
    return true;
}

bool IsValidUtf8(std::string_view text);

}  // namespace zapper

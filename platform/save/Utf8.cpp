/*
 * Checks a whole text by decoding it end to end; empty text passes.
 */
#include "platform/save/Utf8.h"

namespace zapper {

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    std::uint32_t cp = 0;
    while (i < text.size())
        if (!DecodeUtf8(text, i, cp)) return false;
    return true;
}

}  // namespace zapper

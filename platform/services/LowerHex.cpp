/*
 * Compares the length first, then each character; length 0 accepts only an empty string.
 */
#include "platform/services/LowerHex.h"

namespace zapper {

bool IsLowerHex(std::string_view s, size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace zapper

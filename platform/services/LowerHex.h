#pragma once
// Identifiers handed out by the ad network and the attribution service are
// fixed-length runs of lower-case hexadecimal digits.
#include <cstddef>
#include <string_view>

namespace zapper {

// Exactly `length` characters, each 0-9 or a-f.
bool IsLowerHex(std::string_view s, size_t length);

}  // namespace zapper

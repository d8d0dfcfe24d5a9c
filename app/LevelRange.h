#pragma once
// Ranges of level numbers on the command line: "7" or "1-216".
#include <optional>
#include <string>

namespace zapper {

struct LevelRange {
    int from = 1, to = 1;
};

// Nothing (with `error` set) for anything but N or FROM-TO with
// 1 <= FROM <= TO <= 1000000.
std::optional<LevelRange> ParseLevelRange(const std::string& text, std::string& error);

}  // namespace zapper

#include "app/LevelRange.h"

#include "app/CommandLine.h"

namespace zapper {

namespace {
constexpr int kMaxLevel = 1000000;

// A digit first: "1--5" is not a range, where a minus sign read as part of
// the number would make it one that runs backwards.
bool Whole(const std::string& text, int& out) {
    return !text.empty() && text[0] >= '0' && text[0] <= '9' && ParseNumber(text, out);
}
}  // namespace

std::optional<LevelRange> ParseLevelRange(const std::string& text, std::string& error) {
    const size_t dash = text.find('-');
    LevelRange r;
    const std::string first = text.substr(0, dash);
    const std::string second = dash == std::string::npos ? first : text.substr(dash + 1);
    if (!Whole(first, r.from) || !Whole(second, r.to)) {
        error = "a level range is N or FROM-TO with whole numbers, got '" + text + "'";
        return std::nullopt;
    }
    if (r.from < 1 || r.to > kMaxLevel) {
        error =
            "levels are numbered from 1 to " + std::to_string(kMaxLevel) + ", got '" + text + "'";
        return std::nullopt;
    }
    if (r.from > r.to) {
        error = "the range '" + text + "' runs backwards";
        return std::nullopt;
    }
    return r;
}

}  // namespace zapper

#pragma once
// Maps the object, class and library ids of an MS-NRBF stream to indices, for
// the reader. A stream of N bytes cannot have used ids beyond ±N (every id
// costs at least one record), so ids are indexed directly: no hashing that a
// hostile file could make collide, and memory in proportion to the largest id.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zapper::nrbf {

class IdTable {
  public:
    static constexpr std::size_t kMissing = static_cast<std::size_t>(-1);

    explicit IdTable(std::size_t maxMagnitude) : max_(maxMagnitude) {
        positive_.reserve(std::min<std::size_t>(maxMagnitude + 1, 64));
    }

    // False for id 0 and ids beyond the bound; callers check before Insert.
    bool Allowed(std::int32_t id) const { return id != 0 && Magnitude(id) <= max_; }

    // Index stored for an allowed id, or kMissing.
    std::size_t Find(std::int32_t id) const {
        const std::vector<std::uint32_t>& side = id < 0 ? negative_ : positive_;
        std::size_t at = Magnitude(id);
        return at < side.size() && side[at] != 0 ? side[at] - 1 : kMissing;
    }

    // Stores index for an allowed id; false when the id is already taken.
    bool Insert(std::int32_t id, std::size_t index) {
        std::vector<std::uint32_t>& side = id < 0 ? negative_ : positive_;
        std::size_t at = Magnitude(id);
        if (at >= side.size()) side.resize(std::max<std::size_t>(at + 1, side.size() * 2), 0);
        if (side[at] != 0) return false;
        side[at] = static_cast<std::uint32_t>(index + 1);
        return true;
    }

  private:
    static std::size_t Magnitude(std::int32_t id) {
        std::int64_t v = id;
        return static_cast<std::size_t>(v < 0 ? -v : v);
    }

    std::size_t max_;
    std::vector<std::uint32_t> positive_;  // [id] = index + 1; 0 is empty
    std::vector<std::uint32_t> negative_;  // [-id]
};

}  // namespace zapper::nrbf

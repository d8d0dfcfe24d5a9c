#pragma once
// The units generated levels are planned in: sizes and places are whole
// tenths or hundredths, turned into JSON numbers by one correctly rounded
// division, and integer divisions round the same way everywhere, so a level
// comes out byte for byte the same on every machine.
#include <cstdint>

#include "platform/core/Fields.h"

namespace zapper::levels {

inline double Tenths(int64_t v) {
    return double(v) / 10.0;
}
inline double Hundredths(int64_t v) {
    return double(v) / 100.0;
}
inline Json Vec(double x, double y, double z) {
    return Json::array({x, y, z});
}
// num / den to the nearest whole number, halves away from zero; den > 0.
inline int64_t Nearest(int64_t num, int64_t den) {
    return (2 * num + (num >= 0 ? den : -den)) / (2 * den);
}

}  // namespace zapper::levels

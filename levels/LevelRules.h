#pragma once
// The level generator's rules, read from content/levels/rules.json: per band
// of level numbers, how many rooms and robots a level holds, their kinds,
// moods and speeds, the barrels and the path shapes; and the boss levels'
// rhythm and their own bands. All values are whole numbers (tenths of a
// unit, hundredths of a unit per second, percent), so every machine derives
// the same level from them.
#include <string>
#include <vector>

namespace zapper::levels {

// A value at a band's first level and at its last; in between it moves in a
// straight line, rounded to the nearest whole number.
struct Span {
    int first = 0;
    int last = 0;
    int At(int level, int from, int to) const;
};

struct Band {
    int from = 1, to = 1;
    Span rooms, hostilePerRoom, allies, neutrals, speed, crazy, fly, speakers, summoners, barrels,
        distance;
    int maxHostile = 0;
    std::vector<std::string> paths;  // "straight", "zigzag", "winding"
};

struct BossBand {
    int from = 1, to = 1;
    Span maxHp, timeSpwan, allies, hostile, speed, botSize, distance;
};

struct LevelRules {
    int roomSpacing = 200;  // tenths of a unit between two room entries
    int sideRoom = 30;      // tenths: how far a room's centre may sit off the middle line
    int bossEvery = 8;      // every level whose number is a multiple of this is a boss level
    std::vector<Band> bands;
    std::vector<BossBand> bossBands;

    // The band holding `level`; past the last band, the last one.
    const Band& BandFor(int level) const;
    const BossBand& BossBandFor(int level) const;
    bool IsBossLevel(int level) const { return bossEvery > 0 && level % bossEvery == 0; }
};

// Throws ContentError naming the file and the field.
LevelRules LoadLevelRules(const std::string& path);
// The rules under `contentRoot`/levels/rules.json, read once per root.
const LevelRules& RulesUnder(const std::string& contentRoot);

}  // namespace zapper::levels

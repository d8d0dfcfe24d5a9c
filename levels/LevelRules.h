#pragma once
// The level generator's rules, read from content/levels/rules.json: per band
// of level numbers, how many rooms and robots a level holds, their kinds,
// moods and speeds, the barrels and the path shapes; the boss levels' rhythm
// and their own bands; the saw-tooth within each block of levels that ends
// in a boss; and the challenges, each new kind of play named with the level
// where it first appears. All values are whole numbers (tenths of a unit,
// hundredths of a unit per second, percent), so every machine derives the
// same level from them.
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
    // Of the hostile robots, how many come in from the sides of the room,
    // past the helpers, where only the player's own hand stops them.
    Span flankers;
    // Of the flankers, how many are plain robots; the rest fly in, slower.
    // Two plain robots closing in from both sides at once are the fight's
    // real danger, so their number is a designed rule, not left to chance.
    Span plainFlankers;
};

// What a challenge brings into play. The first six open a kind of robot or
// path that no level holds before; the spices change a level's mix; the boss
// layouts place a boss fight's robots.
enum class Feature {
    // Kinds that open up.
    Fly,
    Speaker,
    Crazy,
    Summoner,
    Zigzag,
    Winding,
    // Spices of a level.
    Rush,           // the robots start 2.5 units nearer
    Wide,           // the robots stand half as far apart again, across the room
    SpeakerPair,    // two speakers in the last room
    FlierRoom,      // every robot of the last room flies
    Crowd,          // two robots more in the last room
    TwinSummoners,  // two summoners, in different rooms
    CrazyCrowd,     // half the robots crazy
    FastFliers,     // fliers as fast as walkers
    ExtraRoom,      // one room more
    // Boss layouts.
    BossFrontLine,  // allies between the player and the hostile robots
    BossRecruits,   // bystanders to win over, one ally among them
    BossGuards,     // a speaker among the hostile robots
    BossFlanks,     // the hostile robots come from both sides
    BossSwarm,      // the boss summons faster; one ally more
};
bool IsBossLayout(Feature f);
bool IsOpening(Feature f);  // one of the first six

struct Challenge {
    int level = 1;  // where it first appears
    std::string name;
    std::vector<Feature> features;
};

struct LevelRules {
    int roomSpacing = 200;  // tenths of a unit between two room entries
    int sideRoom = 30;      // tenths: how far a room's centre may sit off the middle line
    int bossEvery = 8;      // every level whose number is a multiple of this is a boss level
    std::vector<Band> bands;
    std::vector<BossBand> bossBands;
    // Within a block of levels (bossEvery long, the boss last), added to the
    // band's values from the block's first level to the one before its boss:
    // the level after a boss is the block's easiest.
    Span rampHostile, rampSpeed;
    // In order of their levels. Past its first level a spice comes back in
    // a level `recurPercent` times in a hundred (one spice a level at most),
    // and a boss layout in any later boss level, drawn among those open.
    std::vector<Challenge> challenges;
    int recurPercent = 0;

    // The band holding `level`; past the last band, the last one.
    const Band& BandFor(int level) const;
    const BossBand& BossBandFor(int level) const;
    bool IsBossLevel(int level) const { return bossEvery > 0 && level % bossEvery == 0; }
    // Whether the feature is open at `level`: it is when no challenge names
    // it, or one that does comes at `level` or before.
    bool IsOpen(Feature f, int level) const;
    // The hostile robots and the speed (hundredths) the saw-tooth adds at `level`.
    int RampHostile(int level) const;
    int RampSpeed(int level) const;
};

// Throws ContentError naming the file and the field.
LevelRules LoadLevelRules(const std::string& path);
// "fly", "rush", "boss front line", ... as written in the rules.
const char* FeatureName(Feature f);
// The rules under `contentRoot`/levels/rules.json, read once per root.
const LevelRules& RulesUnder(const std::string& contentRoot);

}  // namespace zapper::levels

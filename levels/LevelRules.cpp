/*
 * Loads the level rules from JSON, checks them, and answers what a given level gets from them.
 * LoadLevelRules reads through a Reader, which throws ContentError at the first fault, so a
 * returned LevelRules has bands that follow each other from level 1 without a gap and challenges
 * in rising order of level. The look-ups and the planner lean on that order. Span::At supplies the
 * values between a band's ends and also shapes the saw-tooth within a block of levels. RulesUnder
 * keeps one loaded copy for each content root.
 */
#include "levels/LevelRules.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "levels/LevelUnits.h"
#include "platform/core/ContentError.h"
#include "platform/core/ContentJson.h"
#include "platform/core/Fields.h"

namespace zapper::levels {

// Straight line from first to last, held flat outside the two levels. With first 2, last 6 and
// levels 1 to 11, level 6 gives 2 + 4 * 5 / 10 = 4. The two early returns leave only from < level
// < to, so the divisor is never zero, even for a band of a single level. The span may fall as well
// as rise.
int Span::At(int level, int from, int to) const {
    if (level <= from) return first;
    if (level >= to) return last;
    return first + int(Nearest(int64_t(last - first) * (level - from), to - from));
}

// Both ends of a band belong to it. Levels past the last band stay in that band, where Span::At
// holds its closing values, so there is a band for any level number. The list must not be empty;
// the loader sees to that.
const Band& LevelRules::BandFor(int level) const {
    for (const Band& b : bands)
        if (level >= b.from && level <= b.to) return b;
    return level < bands.front().from ? bands.front() : bands.back();
}

const BossBand& LevelRules::BossBandFor(int level) const {
    for (const BossBand& b : bossBands)
        if (level >= b.from && level <= b.to) return b;
    return level < bossBands.front().from ? bossBands.front() : bossBands.back();
}

namespace {

// Indexed by the Feature value, and the loader casts an index back to a Feature, so the names must
// stand in the enum's order. The assertion below checks only the count: two names swapped would
// still compile and give challenges the wrong feature.
constexpr const char* kFeatureNames[] = {
    "fly",           "speaker",     "crazy",       "summoner",
    "zigzag",        "winding",     "rush",        "wide",
    "speaker pair",  "flier room",  "crowd",       "twin summoners",
    "crazy crowd",   "fast fliers", "extra room",  "boss front line",
    "boss recruits", "boss guards", "boss flanks", "boss swarm"};
constexpr int kFeatureCount = int(sizeof kFeatureNames / sizeof kFeatureNames[0]);
static_assert(kFeatureCount == int(Feature::BossSwarm) + 1);

}  // namespace

const char* FeatureName(Feature f) {
    return kFeatureNames[int(f)];
}

// Relies on the enum's order: the boss layouts form its tail. A new feature for ordinary levels
// must go before BossFrontLine.
bool IsBossLayout(Feature f) {
    return f >= Feature::BossFrontLine;
}

// The first six features, "fly" to "winding", are the ones that stay closed until their challenge.
// Featured does not bring them back as a later spice, since from then on they are part of ordinary
// levels.
bool IsOpening(Feature f) {
    return f <= Feature::Winding;
}

// A feature no challenge names is open from the start; a named one opens at the first challenge
// that has it. If only level 4 names "fly", level 3 gets false and level 4 onwards true.
bool LevelRules::IsOpen(Feature f, int level) const {
    bool named = false;
    for (const Challenge& c : challenges)
        for (Feature g : c.features)
            if (g == f) {
                if (c.level <= level) return true;
                named = true;
            }
    return !named;
}

namespace {
// The level's place in its block: 1 after a boss, bossEvery - 1 before the next.
int BlockPlace(const LevelRules& r, int level) {
    // With bossEvery 5, level 7 is at (7 - 1) % 5 + 1 = 2. The test keeps 0 away from the modulo
    // and puts every level at place 1 when there are no blocks.
    return r.bossEvery > 1 ? (level - 1) % r.bossEvery + 1 : 1;
}
}  // namespace

// The ramp starts over after each boss. With bossEvery 5 and the pair [0, 3], levels 6, 7, 8 and 9
// add 0, 1, 2 and 3 robots. The max keeps the end of the ramp at 1 or more when bossEvery is 0 or
// 1.
int LevelRules::RampHostile(int level) const {
    return rampHostile.At(BlockPlace(*this, level), 1, std::max(1, bossEvery - 1));
}

int LevelRules::RampSpeed(int level) const {
    return rampSpeed.At(BlockPlace(*this, level), 1, std::max(1, bossEvery - 1));
}

namespace {

// Typed, range-checked reads that name the file and the place in each error. Fail does not return,
// which is why the methods use an iterator or value straight after the check without an else.
class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw ContentError(file_ + ": " + where + ": " + what);
    }
    int Int(const Json& j, const char* key, const std::string& where, int min, int max) const {
        auto it = j.find(key);
        if (it == j.end()) Fail(where, std::string("\"") + key + "\" is missing");
        return Checked(*it, where + "." + key, min, max);
    }
    int Checked(const Json& v, const std::string& where, int min, int max) const {
        if (!v.is_number_integer()) Fail(where, "must be a whole number");
        // Read wide and compared before the cast, so 5000000000 is reported as out of range
        // instead of being cut down to some int that might pass.
        const long long x = v.get<long long>();
        if (x < min || x > max)
            Fail(where, "must lie between " + std::to_string(min) + " and " + std::to_string(max));
        return int(x);
    }
    Span Pair(const Json& j, const char* key, const std::string& where, int min, int max) const {
        auto it = j.find(key);
        const std::string at = where + "." + key;
        if (it == j.end()) Fail(where, std::string("\"") + key + "\" is missing");
        if (!it->is_array() || it->size() != 2)
            Fail(at, "must be a pair [at the first level, at the last level]");
        // Braces evaluate left to right, so the first element's fault is the one reported. Nothing
        // orders the two values: a pair may fall over its band.
        return Span{Checked((*it)[0], at + "[0]", min, max),
                    Checked((*it)[1], at + "[1]", min, max)};
    }
    // The lower bound for "to" is the "from" just read, so the order of these two lines matters;
    // equal values make a band of one level.
    void Range(const Json& j, const std::string& where, int& from, int& to) const {
        from = Int(j, "from", where, 1, 1000000);
        to = Int(j, "to", where, from, 1000000);
    }

  private:
    std::string file_;
};

}  // namespace

LevelRules LoadLevelRules(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path + ": file not found");
    std::stringstream text;
    text << in.rdbuf();
    // As every content file: broken JSON and a key given twice are placed by
    // line and column.
    Json doc = ParseContentJson(text.str(), path);
    Reader r(path);
    if (!doc.is_object()) r.Fail("top level", "must be an object");
    LevelRules rules;
    rules.roomSpacing = r.Int(doc, "roomSpacing", "top level", 120, 1000);
    rules.sideRoom = r.Int(doc, "sideRoom", "top level", 0, 60);
    // Must come before the challenges, whose check asks IsBossLevel. Without a "boss" entry
    // bossEvery keeps its default.
    if (auto it = doc.find("boss"); it != doc.end())
        rules.bossEvery = r.Int(*it, "every", "boss", 0, 1000);

    auto bands = doc.find("bands");
    if (bands == doc.end() || !bands->is_array() || bands->empty())
        r.Fail("top level", "\"bands\" must be a non-empty array");
    int next = 1;
    for (size_t i = 0; i < bands->size(); ++i) {
        const Json& j = (*bands)[i];
        const std::string at = "bands[" + std::to_string(i) + "]";
        if (!j.is_object()) r.Fail(at, "must be an object");
        Band b;
        r.Range(j, at, b.from, b.to);
        // A band from 1 to 10 sets next to 11, so the following one must start there: gaps,
        // overlaps and bands out of order all fail here.
        if (b.from != next) r.Fail(at, "must start at level " + std::to_string(next));
        next = b.to + 1;
        b.rooms = r.Pair(j, "rooms", at, 1, 8);
        b.hostilePerRoom = r.Pair(j, "hostilePerRoom", at, 0, 6);
        b.maxHostile = r.Int(j, "maxHostile", at, 1, 30);
        b.allies = r.Pair(j, "allies", at, 0, 4);
        b.neutrals = r.Pair(j, "neutrals", at, 0, 4);
        b.speed = r.Pair(j, "speed", at, 10, 600);
        b.crazy = r.Pair(j, "crazy", at, 0, 100);
        b.fly = r.Pair(j, "fly", at, 0, 100);
        b.speakers = r.Pair(j, "speakers", at, 0, 6);
        b.summoners = r.Pair(j, "summoners", at, 0, 4);
        b.barrels = r.Pair(j, "barrels", at, 0, 8);
        b.distance = r.Pair(j, "distance", at, 40, 180);
        auto paths = j.find("paths");
        if (paths == j.end() || !paths->is_array() || paths->empty())
            r.Fail(at, "\"paths\" must be a non-empty array");
        for (const Json& p : *paths) {
            if (!p.is_string() || (p != "straight" && p != "zigzag" && p != "winding"))
                r.Fail(at + ".paths", "a path shape is \"straight\", \"zigzag\" or \"winding\"");
            // Repeats are kept, and the planner draws evenly from the list, so a shape given twice
            // is twice as likely.
            b.paths.push_back(p.get<std::string>());
        }
        rules.bands.push_back(std::move(b));
    }

    auto bosses = doc.find("bossBands");
    if (bosses == doc.end() || !bosses->is_array() || bosses->empty())
        r.Fail("top level", "\"bossBands\" must be a non-empty array");
    // Boss bands need not start at level 1: BossBandFor gives the first one to any earlier level.
    for (size_t i = 0; i < bosses->size(); ++i) {
        const Json& j = (*bosses)[i];
        const std::string at = "bossBands[" + std::to_string(i) + "]";
        if (!j.is_object()) r.Fail(at, "must be an object");
        BossBand b;
        r.Range(j, at, b.from, b.to);
        b.maxHp = r.Pair(j, "maxHp", at, 1, 100);
        // The planner takes three quarters of this for a boss swarm and Difficulty divides by it.
        // The minimum of 10 still leaves 10 * 3 / 4 = 7, so the divisor cannot reach zero.
        b.timeSpwan = r.Pair(j, "timeSpwan", at, 10, 300);
        // At least one ally, because the planner counts on a boss fight having a helper that is
        // allied from the start.
        b.allies = r.Pair(j, "allies", at, 1, 6);
        b.hostile = r.Pair(j, "hostile", at, 0, 6);
        b.flankers = r.Pair(j, "flankers", at, 0, 6);
        b.plainFlankers = r.Pair(j, "plainFlankers", at, 0, 6);
        b.speed = r.Pair(j, "speed", at, 10, 600);
        b.botSize = r.Pair(j, "botSize", at, 5, 20);
        b.distance = r.Pair(j, "distance", at, 120, 400);
        rules.bossBands.push_back(b);
    }

    if (auto ramp = doc.find("sawTooth"); ramp != doc.end()) {
        if (!ramp->is_object()) r.Fail("sawTooth", "must be an object");
        rules.rampHostile = r.Pair(*ramp, "hostile", "sawTooth", 0, 6);
        rules.rampSpeed = r.Pair(*ramp, "speed", "sawTooth", -100, 100);
    }
    if (auto list = doc.find("challenges"); list != doc.end()) {
        if (!list->is_array()) r.Fail("top level", "\"challenges\" must be an array");
        // Required only when there is a "challenges" list, though it stands beside the list at the
        // top level.
        rules.recurPercent = r.Int(doc, "challengeRecurs", "top level", 0, 100);
        int last = 0;
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& j = (*list)[i];
            const std::string at = "challenges[" + std::to_string(i) + "]";
            if (!j.is_object()) r.Fail(at, "must be an object");
            Challenge c;
            c.level = r.Int(j, "level", at, 1, 1000000);
            // Strictly rising, so a level has at most one challenge of its own, and Featured can
            // stop at the first challenge beyond its level.
            if (c.level <= last)
                r.Fail(at + ".level", "must come after the challenge before it (level " +
                                          std::to_string(last) + ")");
            last = c.level;
            auto name = j.find("name");
            if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
                r.Fail(at, "\"name\" must be a non-empty text");
            c.name = *name;
            auto features = j.find("features");
            if (features == j.end() || !features->is_array() || features->empty())
                r.Fail(at, "\"features\" must be a non-empty array");
            for (const Json& f : *features) {
                int found = -1;
                for (int k = 0; k < kFeatureCount; ++k)
                    if (f.is_string() && f == kFeatureNames[k]) found = k;
                if (found < 0) {
                    std::string known;
                    for (const char* n : kFeatureNames)
                        known += std::string(known.empty() ? "" : ", ") + "\"" + n + "\"";
                    r.Fail(at + ".features", f.dump() + " is not one of " + known);
                }
                c.features.push_back(Feature(found));
            }
            // Featured returns a level's own challenge without looking at its features, and the
            // boss and room planners each act on their own group. A feature of the wrong group
            // would have no effect there, so it is refused here.
            const bool boss = rules.IsBossLevel(c.level);
            for (Feature f : c.features)
                if (IsBossLayout(f) != boss)
                    r.Fail(at, boss ? std::string("level ") + std::to_string(c.level) +
                                          " is a boss level: its features must be boss layouts"
                                    : std::string("\"") + FeatureName(f) +
                                          "\" is a boss layout, and level " +
                                          std::to_string(c.level) + " is no boss level");
            rules.challenges.push_back(std::move(c));
        }
    }
    return rules;
}

// The reference stays valid as the cache grows, since a std::map does not move its entries and
// none is erased. A load that throws adds no entry, so the next call tries the file again; after a
// success, later edits to the file go unseen until the program restarts.
const LevelRules& RulesUnder(const std::string& contentRoot) {
    // Sim workers and tests may ask from one thread only, but the lock keeps
    // the cache safe should a tool ask from several.
    static std::mutex lock;
    static std::map<std::string, LevelRules> cache;
    std::lock_guard<std::mutex> guard(lock);
    auto it = cache.find(contentRoot);
    if (it == cache.end())
        it = cache.emplace(contentRoot, LoadLevelRules(contentRoot + "/levels/rules.json")).first;
    return it->second;
}

}  // namespace zapper::levels

#include "levels/LevelPlan.h"

#include <algorithm>

#include "levels/LevelRandom.h"

namespace zapper::levels {

int LevelPlan::CountHostile() const {
    int n = 0;
    for (const RobotPlan& r : robots) n += r.hostile();
    return n;
}
int LevelPlan::CountMood(RobotMood mood) const {
    int n = 0;
    for (const RobotPlan& r : robots) n += r.mood == mood;
    return n;
}
int LevelPlan::CountKind(RobotKind kind) const {
    int n = 0;
    for (const RobotPlan& r : robots) n += r.hostile() && r.kind == kind;
    return n;
}

int LevelPlan::Difficulty() const {
    int d = 0;
    for (const RobotPlan& r : robots) {
        if (!r.hostile()) continue;
        // A speaker needs its one power, a summoner brings company: both
        // weigh more than their speed says.
        int weight = r.kind == RobotKind::Summon ? 300 : r.kind == RobotKind::Speaker ? 200 : 100;
        if (r.mood == RobotMood::Crazy) weight += 50;
        d += weight * r.speed / 100;
    }
    d -= 120 * CountMood(RobotMood::Ally);
    d += 20 * (rooms - 1);
    if (boss) d += 30 * bossPlan.maxHp + 6000 / bossPlan.timeSpwan;
    return std::max(d, 0);
}

namespace {

// Sideways places for the robots of one room, 2.5 units apart (`wide`:
// 3.75), shuffled.
std::vector<int> Slots(LevelRandom& rng, bool wide = false) {
    std::vector<int> slots = {-75, -50, -25, 0, 25, 50, 75};
    if (wide)
        for (int& s : slots) s = s * 3 / 2;
    for (size_t i = slots.size() - 1; i > 0; --i)
        std::swap(slots[i], slots[size_t(rng.Between(0, int(i)))]);
    return slots;
}

int KindSpeed(RobotKind kind, int base) {
    // The templates' ratios: a flier, a speaker and a summoner are slower
    // than a plain robot.
    switch (kind) {
        case RobotKind::Fly:
            return base * 80 / 100;
        case RobotKind::Speaker:
            return base * 67 / 100;
        case RobotKind::Summon:
            return base * 55 / 100;
        case RobotKind::Ground:
            break;
    }
    return base;
}

// The challenge a level features: the one that first appears there, or now
// and then one that came before (a spice or, on a boss level, a layout).
const Challenge* Featured(const LevelRules& rules, int level, LevelRandom& rng) {
    const bool boss = rules.IsBossLevel(level);
    std::vector<const Challenge*> earlier;
    for (const Challenge& c : rules.challenges) {
        if (c.level == level) return &c;
        if (c.level > level) break;
        bool fits = false;
        for (Feature f : c.features)
            fits |= boss ? IsBossLayout(f) : !IsOpening(f) && !IsBossLayout(f);
        if (fits) earlier.push_back(&c);
    }
    if (earlier.empty()) return nullptr;
    if (!boss && !rng.Chance(rules.recurPercent)) return nullptr;
    return earlier[size_t(rng.Between(0, int(earlier.size()) - 1))];
}

bool Has(const Challenge* c, Feature f) {
    return c && std::find(c->features.begin(), c->features.end(), f) != c->features.end();
}

void PlanBoss(const LevelRules& rules, int level, LevelRandom& rng, LevelPlan& plan) {
    const BossBand& b = rules.BossBandFor(level);
    auto at = [&](const Span& s) { return s.At(level, b.from, b.to); };
    plan.rooms = 1;
    plan.shape = "straight";
    // One waypoint: the player stands on it from the start. A walk that ends
    // on a waypoint that is no room entry leaves the beam switched off, and
    // the boss keeps sending robots after the room is first clear.
    plan.path = {{0, 0, false}};
    const Challenge* layout = Featured(rules, level, rng);
    if (layout) plan.challenges.push_back(layout->name);
    plan.bossPlan.maxHp = at(b.maxHp);
    plan.bossPlan.timeSpwan = at(b.timeSpwan);
    if (Has(layout, Feature::BossSwarm)) plan.bossPlan.timeSpwan = plan.bossPlan.timeSpwan * 3 / 4;
    plan.bossPlan.botSize = at(b.botSize);
    plan.bossPlan.z = -at(b.distance);
    std::vector<int> slots = Slots(rng);
    // Helpers stand between the player and the hostile robots: allies, or
    // bystanders the player has to win over first.
    const int allies = at(b.allies) + (Has(layout, Feature::BossSwarm) ? 1 : 0);
    const bool recruits = Has(layout, Feature::BossRecruits);
    // Bystanders turn allied one switch in a few: more of them than allies.
    // One ally stands among them all the same: with none, a fight where the
    // switch happens to make no ally could not be won at all.
    for (int i = 0; i < allies + (recruits ? 2 : 0); ++i) {
        RobotPlan r;
        const bool bystander = recruits && i > 0;
        r.mood = bystander ? RobotMood::Neutral : RobotMood::Ally;
        r.x = slots[size_t(i) % slots.size()];
        r.z = -50 - rng.Between(0, 20);
        r.speed = bystander ? 100 : 150;
        r.wanderX = r.x;
        r.wanderZ = r.z - 10;
        plan.robots.push_back(r);
    }
    const int hostile = at(b.hostile);
    // The last few come round the helpers from the sides; in the flanks
    // layout they all do.
    const int firstFlanker =
        Has(layout, Feature::BossFlanks) ? 0 : hostile - std::min(hostile, at(b.flankers));
    const int speed = at(b.speed);
    for (int i = 0; i < hostile; ++i) {
        RobotPlan r;
        // The helpers hold back a robot in front, so there a flier now and
        // then is spice; a flanker has nothing in its way, so how many of
        // them are plain, and fast, is the rule's, not chance's.
        r.kind = rng.Chance(30) ? RobotKind::Fly : RobotKind::Ground;
        if (i >= firstFlanker)
            r.kind = i - firstFlanker < at(b.plainFlankers) ? RobotKind::Ground : RobotKind::Fly;
        if (i == 0 && Has(layout, Feature::BossGuards)) r.kind = RobotKind::Speaker;
        r.y = r.kind == RobotKind::Fly ? 30 : 10;
        r.x = slots[size_t(allies + i) % slots.size()];
        r.z = -110 - rng.Between(0, 20);
        // A guard stands before the boss, unless the whole fight comes from
        // the flanks.
        const bool guard = i == 0 && Has(layout, Feature::BossGuards);
        if (i >= firstFlanker && (Has(layout, Feature::BossFlanks) || !guard)) {
            // From both sides of the room, across the view, all from one
            // place: how hard the fight is is the rules' to say, not the
            // draw of where its flankers start.
            r.x = (i % 2 ? 1 : -1) * 105;
            r.z = -95;
        }
        r.speed = KindSpeed(r.kind, speed + rng.Between(-10, 10));
        plan.robots.push_back(r);
    }
    plan.barrels = {{-70, -120}, {70, -160}};
}

void PlanRooms(const LevelRules& rules, int level, LevelRandom& rng, LevelPlan& plan) {
    const Band& b = rules.BandFor(level);
    auto at = [&](const Span& s) { return s.At(level, b.from, b.to); };
    const Challenge* spice = Featured(rules, level, rng);
    if (spice) plan.challenges.push_back(spice->name);
    auto open = [&](Feature f) { return rules.IsOpen(f, level); };
    plan.rooms = std::min(8, std::max(1, at(b.rooms)) + (Has(spice, Feature::ExtraRoom) ? 1 : 0));
    // Path shapes open up one after the other; a challenge's own shape is
    // the level's.
    std::vector<std::string> shapes;
    for (const std::string& shape : b.paths)
        if ((shape != "zigzag" || open(Feature::Zigzag)) &&
            (shape != "winding" || open(Feature::Winding)))
            shapes.push_back(shape);
    if (shapes.empty()) shapes.push_back("straight");
    plan.shape = shapes[size_t(rng.Between(0, int(shapes.size()) - 1))];
    if (Has(spice, Feature::Zigzag)) plan.shape = "zigzag";
    if (Has(spice, Feature::Winding)) plan.shape = "winding";

    // Room centres across the floor, by the path's shape.
    std::vector<int> centre(size_t(plan.rooms) + 1, 0);
    for (int r = 1; r <= plan.rooms; ++r) {
        if (plan.shape == "zigzag")
            centre[size_t(r)] = r == 1 ? 0 : (r % 2 ? rules.sideRoom : -rules.sideRoom);
        else if (plan.shape == "winding")
            centre[size_t(r)] = r == 1 ? 0 : rng.Between(-rules.sideRoom, rules.sideRoom);
    }
    auto entryZ = [&](int room) { return -(room - 1) * rules.roomSpacing; };

    plan.path.push_back({0, 0, false});
    for (int r = 2; r <= plan.rooms; ++r) {
        const int midX = (centre[size_t(r - 1)] + centre[size_t(r)]) / 2;
        plan.path.push_back({midX, entryZ(r) + rules.roomSpacing * 7 / 10, false});
        plan.path.push_back({centre[size_t(r)], entryZ(r), true});
    }
    plan.path.push_back({centre[size_t(plan.rooms)], entryZ(plan.rooms) - 60, false});

    // How many hostile robots each room holds: the later rooms fill first
    // when the level's cap is below rooms × per room.
    // The saw-tooth adds robots toward the block's boss.
    const int perRoom = at(b.hostilePerRoom);
    int total = std::min(perRoom * plan.rooms, b.maxHostile) + rules.RampHostile(level);
    std::vector<int> inRoom(size_t(plan.rooms) + 1, 0);
    for (int r = plan.rooms; total > 0; r = r == 1 ? plan.rooms : r - 1) {
        ++inRoom[size_t(r)];
        --total;
    }
    const size_t lastRoom = size_t(plan.rooms);
    if (Has(spice, Feature::Crowd)) inRoom[lastRoom] += 2;
    if (Has(spice, Feature::SpeakerPair)) inRoom[lastRoom] = std::max(inRoom[lastRoom], 2);
    // Which of them are speakers and summoners: in random rooms, never two
    // summoners in one room.
    std::vector<RobotKind> kinds;
    for (int r = 1; r <= plan.rooms; ++r)
        for (int i = 0; i < inRoom[size_t(r)]; ++i) kinds.push_back(RobotKind::Ground);
    const int all = int(kinds.size());
    // A kind that is not open yet stays out; at its own challenge it comes in.
    int speakers = open(Feature::Speaker) ? std::min(at(b.speakers), all) : 0;
    if (Has(spice, Feature::Speaker)) speakers = std::max(speakers, 1);
    int summoners = open(Feature::Summoner) ? std::min(at(b.summoners), all - speakers) : 0;
    if (Has(spice, Feature::Summoner)) summoners = std::max(summoners, 1);
    if (Has(spice, Feature::SpeakerPair)) {
        // Two speakers side by side in the last room, before any drawn.
        const int before = all - inRoom[lastRoom];
        kinds[size_t(before)] = kinds[size_t(before) + 1] = RobotKind::Speaker;
        speakers = std::max(0, speakers - 2);
    }
    if (Has(spice, Feature::TwinSummoners) && plan.rooms >= 2 && inRoom[1] > 0) {
        // One summoner in the first room, one in the last.
        kinds[0] = RobotKind::Summon;
        kinds[size_t(all - 1)] = RobotKind::Summon;
        summoners = 0;
    }
    for (int tries = 0; speakers > 0 && tries < 100; ++tries) {
        size_t i = size_t(rng.Between(0, all - 1));
        if (kinds[i] != RobotKind::Ground) continue;
        kinds[i] = RobotKind::Speaker;
        --speakers;
    }
    for (int tries = 0; summoners > 0 && tries < 100; ++tries) {
        size_t i = size_t(rng.Between(0, all - 1));
        if (kinds[i] != RobotKind::Ground) continue;
        kinds[i] = RobotKind::Summon;
        --summoners;
    }
    const int fly = open(Feature::Fly) ? at(b.fly) : 0;
    const int crazy = !open(Feature::Crazy)             ? 0
                      : Has(spice, Feature::CrazyCrowd) ? std::max(50, at(b.crazy))
                                                        : at(b.crazy);
    const int speed = at(b.speed) + rules.RampSpeed(level);
    const int distance = at(b.distance) - (Has(spice, Feature::Rush) ? 25 : 0);
    const bool wide = Has(spice, Feature::Wide);
    // A crazy robot runs at twice its speed. Two in one room, or one beside
    // a summoner and its company, reach the player before a casual hand has
    // turned to them all: a wall rather than a step. The crazy crowd is that
    // on purpose.
    const bool crazyCrowd = Has(spice, Feature::CrazyCrowd);
    bool flier = false, crazed = false;
    size_t k = 0;
    for (int r = 1; r <= plan.rooms; ++r) {
        bool roomCrazed = false;
        bool summons = false;
        for (size_t j = k; j < k + size_t(inRoom[size_t(r)]); ++j)
            summons |= kinds[j] == RobotKind::Summon;
        std::vector<int> slots = Slots(rng, wide);
        size_t slot = 0;
        auto place = [&](RobotPlan& robot, int ahead) {
            robot.room = r;
            robot.x = centre[size_t(r)] + slots[slot++ % slots.size()];
            robot.z = entryZ(r) - ahead - rng.Between(0, 20);
        };
        for (int i = 0; i < inRoom[size_t(r)]; ++i) {
            RobotPlan robot;
            robot.kind = kinds[k++];
            if (robot.kind == RobotKind::Ground && rng.Chance(fly)) robot.kind = RobotKind::Fly;
            // A kind's own challenge shows it at least once: in the last room.
            const bool lastOne = r == plan.rooms && i == inRoom[size_t(r)] - 1;
            if (robot.kind == RobotKind::Ground &&
                ((Has(spice, Feature::Fly) && lastOne && !flier) ||
                 (Has(spice, Feature::FlierRoom) && r == plan.rooms)))
                robot.kind = RobotKind::Fly;
            const bool shown = Has(spice, Feature::Crazy) && lastOne && !crazed;
            if ((robot.kind == RobotKind::Ground || robot.kind == RobotKind::Fly) &&
                (rng.Chance(crazy) || shown) && (shown || crazyCrowd || (!roomCrazed && !summons)))
                robot.mood = RobotMood::Crazy;
            roomCrazed |= robot.mood == RobotMood::Crazy;
            flier |= robot.kind == RobotKind::Fly;
            crazed |= robot.mood == RobotMood::Crazy;
            robot.y = robot.kind == RobotKind::Fly ? 30 : robot.kind == RobotKind::Summon ? 12 : 10;
            const int base = speed + rng.Between(-10, 10);
            robot.speed = robot.kind == RobotKind::Fly && Has(spice, Feature::FastFliers)
                              ? base
                              : KindSpeed(robot.kind, base);
            place(robot, distance);
            plan.robots.push_back(robot);
        }
        if (r == 1)
            for (int i = 0; i < at(b.allies); ++i) {
                RobotPlan ally;
                ally.mood = RobotMood::Ally;
                ally.speed = 150;
                place(ally, 50);
                plan.robots.push_back(ally);
            }
    }
    for (int i = 0; i < at(b.neutrals); ++i) {
        RobotPlan n;
        n.mood = RobotMood::Neutral;
        n.room = rng.Between(1, plan.rooms);
        n.speed = 100;
        n.x = centre[size_t(n.room)] + rng.Between(-90, 90);
        n.z = entryZ(n.room) - distance - 30;
        n.wanderX = n.x + rng.Between(-20, 20);
        n.wanderZ = n.z + 30;
        plan.robots.push_back(n);
    }
    const int barrels = at(b.barrels);
    for (int i = 0; i < barrels; ++i) {
        const int side = i % 2 ? 1 : -1;
        const int room = 1 + i / 2 % plan.rooms;
        // One draw per statement: the order of a call's arguments is the
        // compiler's choice, and the level must be the same in every build.
        // Depth first, as the desktop build has always drawn them.
        const int depth = rng.Between(40, 140);
        const int across = rng.Between(60, 85);
        plan.barrels.emplace_back(centre[size_t(room)] + side * across, entryZ(room) - depth);
    }
}

}  // namespace

LevelPlan PlanLevel(const LevelRules& rules, int level) {
    LevelPlan plan;
    plan.level = level;
    LevelRandom rng(0x7A9911E5ull * uint64_t(level) + 0x1234567ull);
    plan.boss = rules.IsBossLevel(level);
    if (plan.boss)
        PlanBoss(rules, level, rng, plan);
    else
        PlanRooms(rules, level, rng, plan);
    return plan;
}

}  // namespace zapper::levels

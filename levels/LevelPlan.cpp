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

// Sideways places for the robots of one room, 2.5 units apart, shuffled.
std::vector<int> Slots(LevelRandom& rng) {
    std::vector<int> slots = {-75, -50, -25, 0, 25, 50, 75};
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

void PlanBoss(const LevelRules& rules, int level, LevelRandom& rng, LevelPlan& plan) {
    const BossBand& b = rules.BossBandFor(level);
    auto at = [&](const Span& s) { return s.At(level, b.from, b.to); };
    plan.rooms = 1;
    plan.shape = "straight";
    // One waypoint: the player stands on it from the start. A walk that ends
    // on a waypoint that is no room entry leaves the beam switched off, and
    // the boss keeps sending robots after the room is first clear.
    plan.path = {{0, 0, false}};
    plan.bossPlan.maxHp = at(b.maxHp);
    plan.bossPlan.timeSpwan = at(b.timeSpwan);
    plan.bossPlan.botSize = at(b.botSize);
    plan.bossPlan.z = -at(b.distance);
    std::vector<int> slots = Slots(rng);
    const int allies = at(b.allies);
    for (int i = 0; i < allies; ++i) {
        RobotPlan r;
        r.mood = RobotMood::Ally;
        r.x = slots[size_t(i)];
        r.z = -50 - rng.Between(0, 20);
        r.speed = 150;
        plan.robots.push_back(r);
    }
    const int hostile = at(b.hostile);
    const int speed = at(b.speed);
    for (int i = 0; i < hostile; ++i) {
        RobotPlan r;
        r.kind = rng.Chance(30) ? RobotKind::Fly : RobotKind::Ground;
        r.y = r.kind == RobotKind::Fly ? 30 : 10;
        r.x = slots[size_t(allies + i) % slots.size()];
        r.z = -110 - rng.Between(0, 20);
        r.speed = KindSpeed(r.kind, speed + rng.Between(-10, 10));
        plan.robots.push_back(r);
    }
    plan.barrels = {{-70, -120}, {70, -160}};
}

void PlanRooms(const LevelRules& rules, int level, LevelRandom& rng, LevelPlan& plan) {
    const Band& b = rules.BandFor(level);
    auto at = [&](const Span& s) { return s.At(level, b.from, b.to); };
    plan.rooms = std::max(1, at(b.rooms));
    plan.shape = b.paths[size_t(rng.Between(0, int(b.paths.size()) - 1))];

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
    const int perRoom = at(b.hostilePerRoom);
    int total = std::min(perRoom * plan.rooms, b.maxHostile);
    std::vector<int> inRoom(size_t(plan.rooms) + 1, 0);
    for (int r = plan.rooms; total > 0; r = r == 1 ? plan.rooms : r - 1) {
        ++inRoom[size_t(r)];
        --total;
    }
    // Which of them are speakers and summoners: in random rooms, never two
    // summoners in one room.
    std::vector<RobotKind> kinds;
    for (int r = 1; r <= plan.rooms; ++r)
        for (int i = 0; i < inRoom[size_t(r)]; ++i) kinds.push_back(RobotKind::Ground);
    const int all = int(kinds.size());
    int speakers = std::min(at(b.speakers), all);
    int summoners = std::min(at(b.summoners), all - speakers);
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
    const int fly = at(b.fly), crazy = at(b.crazy), speed = at(b.speed), distance = at(b.distance);
    size_t k = 0;
    for (int r = 1; r <= plan.rooms; ++r) {
        std::vector<int> slots = Slots(rng);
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
            if ((robot.kind == RobotKind::Ground || robot.kind == RobotKind::Fly) &&
                rng.Chance(crazy))
                robot.mood = RobotMood::Crazy;
            robot.y = robot.kind == RobotKind::Fly ? 30 : robot.kind == RobotKind::Summon ? 12 : 10;
            robot.speed = KindSpeed(robot.kind, speed + rng.Between(-10, 10));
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

#pragma once
// What a generated level holds, in whole numbers, before it becomes a scene:
// rooms, the path through them, the robots with their kinds, moods, rooms
// and speeds, the barrels and the boss. Positions are in tenths of a unit,
// speeds in hundredths of a unit per second. The same level number gives the
// same plan on every machine.
#include <string>
#include <vector>

#include "levels/LevelRules.h"

namespace zapper::levels {

enum class RobotKind { Ground, Fly, Speaker, Summon };
enum class RobotMood { Enemy, Ally, Neutral, Crazy };

struct RobotPlan {
    RobotKind kind = RobotKind::Ground;
    RobotMood mood = RobotMood::Enemy;
    int room = 1;
    int x = 0, y = 10, z = 0;      // tenths
    int speed = 150;               // hundredths
    int wanderX = 0, wanderZ = 0;  // a neutral robot's wander point, tenths
    bool hostile() const { return mood == RobotMood::Enemy || mood == RobotMood::Crazy; }
};

struct WaypointPlan {
    int x = 0, z = 0;  // tenths
    bool checkPoint = false;
};

struct BossPlan {
    int maxHp = 5;
    int timeSpwan = 60;  // tenths of a second
    int botSize = 10;    // tenths
    int z = -220;        // tenths; the boss stands on the middle line
};

struct LevelPlan {
    int level = 1;
    bool boss = false;
    std::string shape = "straight";
    int rooms = 1;
    std::vector<WaypointPlan> path;
    std::vector<RobotPlan> robots;
    std::vector<std::pair<int, int>> barrels;  // (x, z), tenths
    BossPlan bossPlan;
    std::vector<std::string> challenges;  // the names of the challenges it features

    int CountHostile() const;
    int CountMood(RobotMood mood) const;
    int CountKind(RobotKind kind) const;  // hostile robots of that kind
    // A single figure for how hard the plan looks on paper: hostile robots
    // weighted by kind and speed, less the allies' help, plus the boss.
    int Difficulty() const;
};

LevelPlan PlanLevel(const LevelRules& rules, int level);

}  // namespace zapper::levels

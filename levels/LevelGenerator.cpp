/*
 * Recognises numbered level names and writes the scene documents for them. A level goes from name
 * to number in LevelNumber, from number and rules to a LevelPlan in PlanLevel, and from plan to
 * JSON in SceneFromPlan, which turns the plan's whole tenths and hundredths into scene units.
 * Forward is towards negative z, so the farthest thing has the smallest z. InstallLevelGenerator
 * joins these steps to the engine through two callbacks.
 */
#include "levels/LevelGenerator.h"

#include <algorithm>
#include <string>

#include "levels/LevelScenery.h"
#include "levels/LevelUnits.h"
#include "platform/core/Content.h"

namespace zapper::levels {

std::optional<int> LevelNumber(std::string_view sceneName) {
    constexpr std::string_view kPrefix = "Level ";
    if (sceneName.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    // The prefix matched, so the name has at least six characters and this substr cannot throw;
    // "Level " alone leaves digits empty and is turned away next.
    std::string_view digits = sceneName.substr(kPrefix.size());
    if (digits.empty() || digits.size() > 9 || digits[0] == '0') return std::nullopt;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        // At most nine digits get here, so n stays within 999,999,999 and cannot overflow an int.
        // "12" gives 1, then 1 * 10 + 2 = 12.
        n = n * 10 + (c - '0');
    }
    return n;
}

namespace {

Json Named(const char* templ, const std::string& name) {
    Json o = Json::object();
    o["template"] = templ;
    if (!name.empty()) o["name"] = name;
    return o;
}

Json PlayerObject() {
    Json view = {
        {"name", "View"},
        {"tag", "MainCamera"},
        {"position", Vec(0, 0.6, 0)},
        {"components", Json::array({{{"type", "Camera"}},
                                    {{"type", "CameraLook"}, {"degreesPerScreenWidth", 90}}})},
        {"children",
         Json::array({{{"template", "Remote"}, {"position", Vec(0.06, -0.215, 0.78)}}})}};
    return {{"template", "Player"}, {"position", Vec(0, 1, 0)}, {"children", Json::array({view})}};
}

// SceneFromPlan uses the result twice, as template name and as component type, so one change here
// moves both.
const char* TemplateOf(RobotKind kind) {
    switch (kind) {
        case RobotKind::Fly:
            return "TvFly";
        case RobotKind::Speaker:
            return "TvSpeaker";
        case RobotKind::Summon:
            return "TvSummoner";
        case RobotKind::Ground:
            break;
    }
    return "TvNormal";
}

const char* MoodName(RobotMood mood) {
    switch (mood) {
        case RobotMood::Ally:
            return "Ally";
        case RobotMood::Neutral:
            return "Neutral";
        case RobotMood::Crazy:
            return "Crazy";
        case RobotMood::Enemy:
            break;
    }
    return "Enemy";
}

// Mood is tested before kind: an allied flier is an "Ally", while a crazy one keeps the word of
// its kind. The index counts the room's robots whatever their word, which keeps the names apart:
// the third robot of room 2, if plain and hostile, is "Robot 2-3".
std::string RobotName(const RobotPlan& r, int index) {
    std::string word = r.mood == RobotMood::Ally      ? "Ally"
                       : r.mood == RobotMood::Neutral ? "Bystander"
                       : r.kind == RobotKind::Fly     ? "Flyer"
                       : r.kind == RobotKind::Speaker ? "Speaker"
                       : r.kind == RobotKind::Summon  ? "Summoner"
                                                      : "Robot";
    return word + " " + std::to_string(r.room) + "-" + std::to_string(index);
}

}  // namespace

// The plan must hold at least one waypoint, since the search for the farthest point starts from
// the last one, and no robot's room may exceed plan.rooms, which sizes the perRoom counter.
Json SceneFromPlan(const LevelPlan& plan) {
    Json objects = Json::array();
    objects.push_back(Named("EventController", ""));
    objects.push_back(Named("AudioManager", ""));
    objects.push_back(Named("EnemyController", ""));
    objects.push_back(PlayerObject());

    Json points = Json::array();
    for (size_t i = 0; i < plan.path.size(); ++i) {
        const WaypointPlan& w = plan.path[i];
        Json p = {{"name", "Point " + std::to_string(i)},
                  {"position", Vec(Tenths(w.x), 0, Tenths(w.z))}};
        if (w.checkPoint) p["tag"] = "CheckPoint";
        points.push_back(std::move(p));
    }
    objects.push_back({{"name", "Path"}, {"tag", "Path"}, {"children", points}});

    // The floor runs from behind the start to past the farthest robot, the
    // water along both of its sides.
    int farthest = plan.path.back().z;
    for (const RobotPlan& r : plan.robots) farthest = std::min(farthest, r.z);
    if (plan.boss) farthest = std::min(farthest, plan.bossPlan.z);
    // With the farthest at -220, farEnd is -370: the floor runs from z = 10 to z = -37, so length
    // is 47 and middle is -27 / 2 = -13.5.
    const int nearEnd = 100, farEnd = farthest - 150;
    const double length = Tenths(nearEnd - farEnd), middle = Tenths(nearEnd + farEnd) / 2;
    Json floor = Named("Floor", "");
    floor["position"] = Vec(0, -0.5, middle);
    floor["scale"] = Vec(30, 1, length);
    objects.push_back(floor);
    // Water all round: a robot blown off the floor, to a side or past an
    // end, must land in it (and go), not fall for ever and keep its room
    // from ever being clear.
    for (int side : {-1, 1}) {
        Json ocean = Named("Ocean", side < 0 ? "Ocean Left" : "Ocean Right");
        // Width 60 about x = 45 starts at 15, half the floor's scale of 30. The extra 80 of length
        // runs past both floor ends by 40, the length of an end piece, so the corners are covered
        // too.
        ocean["position"] = Vec(45.0 * side, -0.25, middle);
        ocean["scale"] = Vec(60, 1.5, length + 80);
        objects.push_back(ocean);
        Json end = Named("Ocean", side < 0 ? "Ocean Far" : "Ocean Near");
        end["position"] = Vec(0, -0.25, side < 0 ? Tenths(farEnd) - 20 : Tenths(nearEnd) + 20);
        end["scale"] = Vec(30, 1.5, 40);
        objects.push_back(end);
    }
    // A flier blown off the floor floats over the water: unseen walls of it
    // rise along the floor's edges and ends to take it too.
    auto edge = [&](const char* name, double x, double z, double sx, double sz) {
        objects.push_back(
            {{"name", name},
             {"tag", "Ocean"},
             {"position", Vec(x, 5, z)},
             {"scale", Vec(sx, 10, sz)},
             {"components", Json::array({{{"type", "BoxCollider"}, {"size", Vec(1, 1, 1)}}})}});
    };
    // Centre 45.5 and width 60 put the inner face at x = 15.5, half a unit outside the floor's
    // edge; the end walls keep the same half unit through their 20.5.
    edge("Edge Left", -45.5, middle, 60, length + 80);
    edge("Edge Right", 45.5, middle, 60, length + 80);
    edge("Edge Far", 0, Tenths(farEnd) - 20.5, 32, 40);
    edge("Edge Near", 0, Tenths(nearEnd) + 20.5, 32, 40);

    if (plan.boss) {
        Json boss = Named("Boss", "");
        boss["position"] = Vec(0, 2, Tenths(plan.bossPlan.z));
        boss["components"] = Json::array({{{"type", "Boss"},
                                           {"maxHp", plan.bossPlan.maxHp},
                                           {"timeSpwan", Tenths(plan.bossPlan.timeSpwan)},
                                           {"botSize", Tenths(plan.bossPlan.botSize)}}});
        objects.push_back(boss);
    }

    std::vector<int> perRoom(size_t(plan.rooms) + 1, 0);
    for (const RobotPlan& r : plan.robots) {
        const char* type = TemplateOf(r.kind);
        Json robot = Named(type, RobotName(r, ++perRoom[size_t(r.room)]));
        robot["position"] = Vec(Tenths(r.x), Tenths(r.y), Tenths(r.z));
        Json c = {{"type", type}, {"roomId", r.room}, {"speed", Hundredths(r.speed)}};
        if (r.mood != RobotMood::Enemy) c["status"] = MoodName(r.mood);
        if (r.mood == RobotMood::Neutral)
            c["randomPos"] = Vec(Tenths(r.wanderX), 1, Tenths(r.wanderZ));
        robot["components"] = Json::array({c});
        objects.push_back(robot);
    }
    for (size_t i = 0; i < plan.barrels.size(); ++i) {
        Json barrel = Named("Barrel", "Barrel " + std::to_string(i + 1));
        barrel["position"] =
            Vec(Tenths(plan.barrels[i].first), 0.6, Tenths(plan.barrels[i].second));
        objects.push_back(barrel);
    }
    // The panels: start, in play, clear room, game over, internet required.
    objects.push_back(Named("Canvas", ""));
    // The scenery comes last, so every object the game reads keeps its
    // place in the scene; the back wall stands 5 units behind the farthest.
    for (Json& piece : SceneryFromPlan(plan, farthest - 50)) objects.push_back(std::move(piece));
    return {{"objects", objects}};
}

Json GenerateLevel(const LevelRules& rules, int level) {
    return SceneFromPlan(PlanLevel(rules, level));
}

// The make callback dereferences LevelNumber unchecked, so it relies on being called only for a
// name that provides accepts. The rules are read when a level is made, not here: a faulty rules
// file throws at the first generated level, not at installation.
void InstallLevelGenerator() {
    SceneSource source;
    source.provides = [](std::string_view name) { return LevelNumber(name).has_value(); };
    source.make = [](std::string_view name, const std::string& root) {
        return GenerateLevel(RulesUnder(root), *LevelNumber(name));
    };
    Content::SetSceneSource(std::move(source));
}

}  // namespace zapper::levels

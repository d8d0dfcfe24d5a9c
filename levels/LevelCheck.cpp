/*
 * Checks a level scene before it is played and returns its faults as text; an empty list means
 * none was found. One pass over the objects merges each with its templates, counts the required
 * ones and gathers floors, robots, boss templates and the path. The path then gives the z of each
 * room's entry. Robots are judged last, because their checks need all the entries and floors. Most
 * faults are noted and the check goes on, so one run can report many.
 */
#include "levels/LevelCheck.h"

#include <map>
#include <set>

#include "platform/core/Content.h"
#include "platform/core/ContentError.h"
#include "platform/core/Layers.h"

namespace zapper::levels {

namespace {

// TagKnown reports a tag that is not in this set, so a tag newly used by the game has to be added
// here too.
const std::set<std::string> kTags = {"Untagged", "Enemy", "Ally",      "Neutral",    "Dead",
                                     "Player",   "Boss",  "Path",      "CheckPoint", "Ray",
                                     "Skill",    "Ocean", "MainCamera"};
// Robot class to the typeEnemy name it must carry, spelled as in EnumNames<TypeEnemy> because the
// two are compared as strings. A component type not listed here gets none of the robot checks.
const std::map<std::string, std::string> kRobotKinds = {
    {"TvNormal", "Ground"}, {"TvFly", "Fly"}, {"TvSpeaker", "Speaker"}, {"TvSummoner", "Summon"}};

// An object as the loader will build it: its own keys over its template's.
struct Resolved {
    // Stays empty when neither the object nor its templates give a tag.
    std::string tag;
    std::map<std::string, Json> components;  // type -> fields, merged
    double x = 0, y = 0, z = 0;
    bool hasPosition = false;
};

class Checker {
  public:
    Checker(const std::string& scene, Content& content) : scene_(scene), content_(content) {}

    std::vector<std::string> faults;

    // An empty `where` marks a fault of the whole scene, and the object part of the message is
    // left out.
    void Fault(const std::string& where, const std::string& what) {
        faults.push_back(scene_ + ": " + (where.empty() ? "" : "object '" + where + "': ") + what);
    }

    // False (with a fault) when a template named here or below is missing.
    bool Resolve(const Json& desc, const std::string& where, Resolved& out, int depth = 0) {
        // The object itself is depth 0, so a chain of 16 templates passes and a 17th is refused.
        // This also ends the recursion when a template names itself.
        if (depth > 16) {
            Fault(where, "templates nest too deeply");
            return false;
        }
        // The template is resolved first and into the same `out`, so the object's own keys,
        // written afterwards, win: a template's tag "Enemy" under an own tag "Ally" ends as
        // "Ally".
        if (auto t = desc.find("template"); t != desc.end()) {
            if (!t->is_string() || !content_.HasTemplate(t->get<std::string>())) {
                Fault(where, "template " + t->dump() + " does not exist");
                return false;
            }
            try {
                if (!Resolve(content_.Template(t->get<std::string>()), where, out, depth + 1))
                    return false;
            } catch (const ContentError& e) {
                // A template that exists can still fail to load; its error text becomes a fault
                // instead of ending the whole check.
                Fault(where, e.what());
                return false;
            }
        }
        if (auto t = desc.find("tag"); t != desc.end() && t->is_string()) out.tag = *t;
        if (auto l = desc.find("layer"); l != desc.end()) {
            if (!l->is_string() || LayerMask::NameToLayer(l->get<std::string>()) < 0)
                Fault(where, "layer " + l->dump() + " is not a named layer");
        }
        // x and z must both be numbers or the whole position is passed over and a template's
        // position stays; a y that is no number counts as 0.
        if (auto p = desc.find("position"); p != desc.end() && p->is_array() && p->size() == 3 &&
                                            (*p)[0].is_number() && (*p)[2].is_number()) {
            out.x = (*p)[0].get<double>();
            out.y = (*p)[1].is_number() ? (*p)[1].get<double>() : 0;
            out.z = (*p)[2].get<double>();
            out.hasPosition = true;
        }
        if (auto cs = desc.find("components"); cs != desc.end() && cs->is_array())
            for (const Json& c : *cs) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    Fault(where, "a component without a \"type\"");
                    continue;
                }
                Json& merged = out.components[c["type"].get<std::string>()];
                if (merged.is_null()) merged = Json::object();
                // Merged key by key, not replaced as a whole: a template's roomId 1 and status
                // "Enemy" under an own roomId 2 give roomId 2 and still status "Enemy".
                for (auto it = c.begin(); it != c.end(); ++it) merged[it.key()] = it.value();
            }
        return true;
    }

    // Tags and templates of children, at any depth.
    void Children(const Json& desc, const std::string& where) {
        auto cs = desc.find("children");
        if (cs == desc.end() || !cs->is_array()) return;
        for (const Json& child : *cs) {
            std::string at = where + "/" + child.value("name", std::string("?"));
            Resolved r;
            // A child that fails to resolve has already been reported, so only its tag check is
            // skipped; its own children are still visited.
            if (Resolve(child, at, r)) TagKnown(at, r.tag);
            Children(child, at);
        }
    }

    void TagKnown(const std::string& where, const std::string& tag) {
        if (!tag.empty() && !kTags.count(tag))
            Fault(where, "tag \"" + tag + "\" is not one the game uses");
    }

  private:
    // Both members are references, so the scene name and the content must outlive the checker.
    const std::string& scene_;
    Content& content_;
};

// Robots are set aside during the object pass, since the path or a floor may be listed after them.
struct Robot {
    std::string where, type;
    int room = 1;
    std::string status = "Enemy";
    double x, y, z;
};

}  // namespace

std::vector<std::string> CheckLevelScene(const std::string& sceneName, const Json& scene,
                                         Content& content) {
    Checker c(sceneName, content);
    auto objs = scene.find("objects");
    if (!scene.is_object() || objs == scene.end() || !objs->is_array()) {
        c.Fault("", "no \"objects\" array");
        return c.faults;
    }
    std::map<std::string, int> singletons = {
        {"EventController", 0}, {"EnemyController", 0}, {"AudioManager", 0}, {"UIController", 0}};
    int players = 0, bosses = 0;
    const Json* path = nullptr;
    std::vector<Robot> robots;
    std::vector<std::string> bossTemplates;
    // Both lists grow together, so index f means the same floor in each.
    std::vector<std::pair<double, double>> floors[2];  // x range, z range of each floor
    for (size_t i = 0; i < objs->size(); ++i) {
        const Json& desc = (*objs)[i];
        if (!desc.is_object()) {
            c.Fault("#" + std::to_string(i), "not an object");
            continue;
        }
        std::string where = desc.value("name", desc.value("template", "#" + std::to_string(i)));
        Resolved r;
        // An object that does not resolve is left out of all the counts below, so one missing
        // template can also cause a "found 0" fault.
        if (!c.Resolve(desc, where, r)) continue;
        c.TagKnown(where, r.tag);
        c.Children(desc, where);
        // Counted on the merged components, so one that comes from a template counts as well; an
        // object adds at most one per type.
        for (auto& [type, count] : singletons) count += r.components.count(type) ? 1 : 0;
        if (r.tag == "Player") ++players;
        if (r.tag == "Path") {
            // After this fault the later object replaces the earlier one, and the waypoint checks
            // use the later.
            if (path) c.Fault(where, "a second object tagged \"Path\"");
            path = &desc;
        }
        if (r.tag == "Boss" || r.components.count("Boss")) {
            ++bosses;
            // For an object that is only tagged "Boss" this adds a null entry, in which find gives
            // end(), so the missing templates are reported below.
            const Json& boss = r.components["Boss"];
            if (auto list = boss.find("enemyList"); list != boss.end() && list->is_array())
                for (const Json& t : *list)
                    if (t.is_string()) bossTemplates.push_back(t);
            if (bossTemplates.empty()) c.Fault(where, "the boss has no robot templates to summon");
        }
        // The position is the floor's centre: x 10 with an x scale of 4 covers 8 to 12. Without a
        // scale the floor is one unit wide.
        if (desc.value("template", "") == "Floor") {
            double sx = 1, sz = 1;
            if (auto s = desc.find("scale"); s != desc.end() && s->is_array() && s->size() == 3) {
                sx = (*s)[0].get<double>();
                sz = (*s)[2].get<double>();
            }
            floors[0].emplace_back(r.x - sx / 2, r.x + sx / 2);
            floors[1].emplace_back(r.z - sz / 2, r.z + sz / 2);
        }
        for (const auto& [type, kind] : kRobotKinds) {
            auto it = r.components.find(type);
            if (it == r.components.end()) continue;
            // Room 1 and "Enemy" stand when the component gives no roomId or status. A roomId that
            // is not a whole number is reported and leaves the robot in room 1 for the later
            // checks.
            Robot robot{where, type, 1, "Enemy", r.x, r.y, r.z};
            const Json& f = it->second;
            if (auto room = f.find("roomId"); room != f.end()) {
                if (!room->is_number_integer())
                    c.Fault(where, "roomId must be a whole number");
                else
                    robot.room = room->get<int>();
            }
            if (auto s = f.find("status"); s != f.end() && s->is_string()) robot.status = *s;
            // A missing typeEnemy passes. A number never equals the name, so it is reported even
            // if it is the right enum value.
            if (auto k = f.find("typeEnemy"); k != f.end() && *k != kind)
                c.Fault(where, "typeEnemy " + k->dump() + " does not match its class " + type +
                                   " (" + kind + ")");
            if (r.tag != "Enemy" && r.tag != "")
                c.Fault(where, "a robot must start tagged \"Enemy\", not \"" + r.tag + "\"");
            if (!r.hasPosition) c.Fault(where, "a robot without a position");
            robots.push_back(robot);
        }
    }
    for (const auto& [type, count] : singletons)
        if (count != 1)
            c.Fault("", "needs exactly one " + type + " (found " + std::to_string(count) + ")");
    if (players != 1)
        c.Fault("", "needs exactly one object tagged \"Player\" (found " + std::to_string(players) +
                        ")");
    if (bosses > 1) c.Fault("", "more than one boss");

    // The path: waypoints in order, each room entry tagged "CheckPoint".
    std::vector<double> entryZ = {0};
    if (!path) {
        c.Fault("", "no object tagged \"Path\"");
    } else {
        auto points = path->find("children");
        if (points == path->end() || !points->is_array() || points->empty()) {
            c.Fault("Path", "the path has no waypoints");
        } else {
            double lastX = 1e9, lastZ = 1e9;
            size_t lastEntry = 0;  // the start counts as the first room's entry
            for (size_t i = 0; i < points->size(); ++i) {
                const Json& p = (*points)[i];
                auto pos = p.find("position");
                double x = 0, z = 0;
                if (pos != p.end() && pos->is_array() && pos->size() == 3) {
                    x = (*pos)[0].get<double>();
                    z = (*pos)[2].get<double>();
                }
                std::string at = "Path/" + p.value("name", "#" + std::to_string(i));
                // The first waypoint replaces the 0 set above as the entry of room 1. Waypoints at
                // z 0, -20 and -40, the last tagged "CheckPoint", give the entries 0 and -40,
                // hence two rooms.
                if (i == 0) entryZ[0] = z;
                if (i > 0 && x == lastX && z == lastZ)
                    c.Fault(at, "the same place as the waypoint before it");
                // An equal z passes, so the path may step sideways.
                if (i > 0 && z > lastZ)
                    c.Fault(at, "the path turns back toward +z; the view only faces -z");
                if (p.value("tag", "") == "CheckPoint") {
                    entryZ.push_back(z);
                    // With a boss and four waypoints, the last entry must be at index 3; at index
                    // 2, 2 + 1 < 4 holds and the path is reported.
                    lastEntry = i;
                }
                lastX = x;
                lastZ = z;
            }
            // The boss keeps sending robots after the last room is first
            // clear: a walk from there to a waypoint that is no room entry
            // never ends, and the beam stays off for the rest of the fight.
            if (bosses > 0 && lastEntry + 1 < points->size())
                c.Fault("Path/" +
                            points->back().value("name", "#" + std::to_string(points->size() - 1)),
                        "the path of a boss level goes on past its last room entry (or, with no "
                        "entry, past its first waypoint): the player would walk there with the "
                        "beam off for the rest of the boss fight");
        }
    }
    const int rooms = int(entryZ.size());

    int hostile = 0;
    for (const Robot& robot : robots) {
        // This must come before entryZ is indexed below. A robot refused here is not counted as
        // hostile either, so a scene may also be reported as having nothing to beat.
        if (robot.room < 1 || robot.room > rooms) {
            c.Fault(robot.where, "room " + std::to_string(robot.room) +
                                     " is not on the path (it has " + std::to_string(rooms) +
                                     " room" + (rooms == 1 ? "" : "s") + ")");
            continue;
        }
        // A speaker counts whatever status the scene gives it, because it has no other mood than
        // the hostile one.
        const bool isHostile =
            robot.status == "Enemy" || robot.status == "Crazy" || robot.type == "TvSpeaker";
        hostile += isHostile;
        // Rooms count from 1, the entries from 0. With the entry at z -40, a hostile robot at -55
        // passes, while one at -40 or -30 is reported.
        if (isHostile && robot.z >= entryZ[size_t(robot.room - 1)])
            c.Fault(robot.where, "stands behind its room's entry, where the view cannot turn");
        // One floor must hold both x and z; its edges count as on it, and height is not compared.
        bool onFloor = false;
        for (size_t f = 0; f < floors[0].size(); ++f)
            onFloor |= robot.x >= floors[0][f].first && robot.x <= floors[0][f].second &&
                       robot.z >= floors[1][f].first && robot.z <= floors[1][f].second;
        if (!onFloor) c.Fault(robot.where, "does not stand over a floor");
    }
    // Resolve looks only at "template" keys, so the names in the boss's enemyList are looked up
    // here.
    for (const std::string& t : bossTemplates) {
        if (!content.HasTemplate(t)) c.Fault("Boss", "summons the missing template \"" + t + "\"");
    }
    // A boss alone is enough, since it is an opponent in itself.
    if (hostile == 0 && bosses == 0) c.Fault("", "nothing to beat: no hostile robot and no boss");
    return c.faults;
}

}  // namespace zapper::levels

// The level generator: the same number gives the same scene, levels get
// harder band by band, boss levels come every eighth level, hand-made files
// keep their places, and every level number from 1 up loads and passes the
// level checks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "levels/LevelCheck.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelRules.h"
#include "levels/LevelUnits.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"

namespace zapper::levels {
namespace {

// The rules the game itself runs with, so a change of the rules file can fail the tests below
// without any change of code.
const LevelRules& Rules() {
    return RulesUnder(DefaultContentRoot());
}

// A small hash that lets whole scenes be pinned as one number. The pinned values depend on both
// constants here, so changing either would change all of them.
uint64_t Fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    // The characters are read as unsigned. With a signed char, a byte above 127 would be extended
    // with ones and the result would depend on the platform.
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

TEST(LevelGeneratorTest, TheSameNumberGivesAByteIdenticalSceneOnEveryMachine) {
    for (int n : {2, 17, 100, 216}) {
        // Two calls in one process must agree, so no state may carry over from one call to the
        // next. The line after it makes sure that the level number really has an effect.
        EXPECT_EQ(GenerateLevel(Rules(), n).dump(), GenerateLevel(Rules(), n).dump()) << n;
        EXPECT_NE(GenerateLevel(Rules(), n).dump(), GenerateLevel(Rules(), n + 1).dump()) << n;
    }
    // Pinned bytes: a compiler, a library or a machine that formats a number
    // or draws a random value differently changes these. Update them only
    // with a change of the rules or the generator.
    EXPECT_EQ(Fnv1a(GenerateLevel(Rules(), 2).dump()), 5081089801534277677ull) << "level 2";
    EXPECT_EQ(Fnv1a(GenerateLevel(Rules(), 150).dump()), 8768520516540451350ull) << "level 150";
    EXPECT_EQ(Fnv1a(GenerateLevel(Rules(), 152).dump()), 11011720618682619839ull)
        << "level 152, a boss level";
    EXPECT_EQ(Fnv1a(GenerateLevel(Rules(), 210).dump()), 15697777436766850098ull) << "level 210";
}

// Averages per level, except speed, which is an average per hostile ground robot.
struct BandFigures {
    double rooms = 0, hostile = 0, allies = 0, variants = 0, speed = 0, difficulty = 0;
};

// Both ends are included, and boss levels are left out. The range must hold at least one ordinary
// level, since the sums are divided by their count.
BandFigures Average(int from, int to) {
    BandFigures f;
    int count = 0, hostile = 0, speedSum = 0;
    for (int n = from; n <= to; ++n) {
        if (Rules().IsBossLevel(n)) continue;
        const LevelPlan plan = PlanLevel(Rules(), n);
        ++count;
        f.rooms += plan.rooms;
        f.hostile += plan.CountHostile();
        f.allies += plan.CountMood(RobotMood::Ally);
        f.variants += plan.CountKind(RobotKind::Fly) + plan.CountKind(RobotKind::Speaker) +
                      plan.CountKind(RobotKind::Summon);
        f.difficulty += plan.Difficulty();
        for (const RobotPlan& r : plan.robots)
            if (r.hostile() && r.kind == RobotKind::Ground) {
                // Only ground robots are summed, so a band with more flyers or summoners does not
                // shift the speed figure.
                speedSum += r.speed;
                ++hostile;
            }
    }
    f.rooms /= count;
    f.hostile /= count;
    f.allies /= count;
    f.variants /= count;
    f.difficulty /= count;
    // A range without hostile ground robots gives speed 0 instead of a division by zero.
    f.speed = hostile ? double(speedSum) / hostile : 0;
    return f;
}

// Rooms and hostile robots may stay level from one band to the next, and allies may not become
// more. Variants, speed and difficulty must strictly rise.
TEST(LevelGeneratorTest, EachBandIsHarderThanTheOneBefore) {
    const std::vector<Band>& bands = Rules().bands;
    ASSERT_GE(bands.size(), 3u);
    BandFigures before = Average(bands[0].from, bands[0].to);
    for (size_t i = 1; i < bands.size(); ++i) {
        const BandFigures now = Average(bands[i].from, bands[i].to);
        SCOPED_TRACE("band " + std::to_string(i));
        EXPECT_GE(now.rooms, before.rooms);
        EXPECT_GE(now.hostile, before.hostile);
        EXPECT_LE(now.allies, before.allies);
        EXPECT_GT(now.variants, before.variants);
        EXPECT_GT(now.speed, before.speed);
        EXPECT_GT(now.difficulty, before.difficulty);
        // Each band is compared with its direct neighbour, not with the first one.
        before = now;
    }
    // The boss levels harden too.
    EXPECT_GT(PlanLevel(Rules(), 216).Difficulty(), PlanLevel(Rules(), 16).Difficulty());
}

TEST(LevelGeneratorTest, BossLevelsComeEveryEighthLevelAndOnlyThen) {
    int bosses = 0;
    for (int n = 1; n <= 216; ++n) {
        const bool boss = n % 8 == 0;
        ASSERT_EQ(Rules().IsBossLevel(n), boss) << n;
        const Json scene = GenerateLevel(Rules(), n);
        int found = 0;
        // Objects without a template read as an empty name here and do not count.
        for (const Json& o : scene["objects"]) found += o.value("template", "") == "Boss";
        EXPECT_EQ(found, boss ? 1 : 0) << n;
        bosses += boss;
    }
    // 216 / 8 = 27.
    EXPECT_EQ(bosses, 27);
}

// The levels the generator makes; the hand-made ones keep their files.
bool Generated(int n) {
    // These are the numbers that HandMadeLevelsKeepTheirPlaces expects to find as files, so both
    // lists have to change together.
    return !(n == 1 || n == 3 || n == 5 || n == 8);
}

// Tells from the plan itself whether a feature is present, independently of the challenge names. A
// feature without a case gives false, so a new opening kind fails the test below until it is added
// here.
bool Holds(const LevelPlan& plan, Feature f) {
    switch (f) {
        case Feature::Fly:
            return plan.CountKind(RobotKind::Fly) > 0;
        case Feature::Speaker:
            return plan.CountKind(RobotKind::Speaker) > 0;
        case Feature::Summoner:
            return plan.CountKind(RobotKind::Summon) > 0;
        case Feature::Crazy:
            return plan.CountMood(RobotMood::Crazy) > 0;
        case Feature::Zigzag:
            return plan.shape == "zigzag";
        case Feature::Winding:
            return plan.shape == "winding";
        default:
            return false;
    }
}

TEST(LevelGeneratorTest, ANewChallengeAtLeastEveryTenLevelsEachFirstWhereItIsNamed) {
    const std::vector<Challenge>& list = Rules().challenges;
    ASSERT_FALSE(list.empty());
    // The gap to the first challenge is measured from level 1, so it must come by level 11.
    int last = 1;
    std::set<Feature> layouts;
    for (const Challenge& c : list) {
        SCOPED_TRACE(c.name);
        EXPECT_LE(c.level - last, 10) << "from level " << last;
        last = c.level;
        // It is in its own level ...
        const LevelPlan at = PlanLevel(Rules(), c.level);
        EXPECT_NE(std::find(at.challenges.begin(), at.challenges.end(), c.name),
                  at.challenges.end());
        // ... and in none before.
        for (int n = 1; n < c.level; ++n) {
            // Every earlier level is planned, hand-made and boss numbers included, because the
            // name of a challenge must not appear early anywhere.
            const LevelPlan before = PlanLevel(Rules(), n);
            EXPECT_EQ(std::find(before.challenges.begin(), before.challenges.end(), c.name),
                      before.challenges.end())
                << n;
        }
        for (Feature f : c.features) {
            if (IsBossLayout(f)) layouts.insert(f);
            if (!IsOpening(f)) continue;
            // A kind that opens up is in the plan of its level and of no
            // generated level before.
            EXPECT_TRUE(Holds(at, f)) << FeatureName(f);
            for (int n = 1; n < c.level; ++n)
                if (Generated(n) && !Rules().IsBossLevel(n)) {
                    // Hand-made and boss levels are exempt: they may show a kind of robot before
                    // the level that introduces it.
                    EXPECT_FALSE(Holds(PlanLevel(Rules(), n), f)) << FeatureName(f) << " at " << n;
                }
        }
    }
    EXPECT_GE(216 - last, 0);
    // The rule of ten levels also holds at the end, so the last challenge must lie between 206 and
    // 216.
    EXPECT_LE(216 - last, 10);
    EXPECT_GE(layouts.size(), 4u);
    // Every boss level from the first generated one shows a layout.
    for (int n = 16; n <= 216; n += 8) EXPECT_EQ(PlanLevel(Rules(), n).challenges.size(), 1u) << n;
}

TEST(LevelGeneratorTest, EveryBossFightHasAnAllyAndRobotsComingFromTheSides) {
    // Only allies hurt the boss: a fight with none could end only by luck.
    // The robots on the flanks walk past the helpers, so the player's own
    // hand decides the fight; in the flanks layout they all come that way.
    for (int n = 16; n <= 216; n += 8) {
        SCOPED_TRACE(n);
        const LevelPlan plan = PlanLevel(Rules(), n);
        const BossBand& b = Rules().BossBandFor(n);
        EXPECT_GE(plan.CountMood(RobotMood::Ally), 1);
        int hostile = 0, flanking = 0, walking = 0;
        for (const RobotPlan& r : plan.robots) {
            if (!r.hostile()) continue;
            ++hostile;
            // Both sides count, and a robot exactly on the bound is already a flanker.
            const bool side = r.x <= -95 || r.x >= 95;
            flanking += side;
            // A flyer on the flank is a flanker but not a walking one, so walking can be smaller
            // than flanking.
            walking += side && r.kind != RobotKind::Fly;
        }
        bool flanks = false;
        // The plan carries only the name of its layout, so the features are looked up in the rules
        // by that name.
        for (const Challenge& c : Rules().challenges)
            if (c.name == plan.challenges.at(0))
                flanks = std::count(c.features.begin(), c.features.end(), Feature::BossFlanks) > 0;
        // The band gives a range of figures, and At picks the one for level n between the band's
        // first and last level.
        EXPECT_EQ(hostile, b.hostile.At(n, b.from, b.to));
        // In the flanks layout each hostile robot must stand at a side. Otherwise the band's
        // figure holds, but no more than there are hostile robots: with 3 of them and a figure of
        // 5, the test expects 3.
        EXPECT_EQ(flanking, flanks ? hostile : std::min(hostile, b.flankers.At(n, b.from, b.to)))
            << plan.challenges[0];
        // How many flankers walk in (plain robots, or a guard among them) is
        // the rule's, whatever the level's random draws.
        EXPECT_EQ(walking, std::min(flanking, b.plainFlankers.At(n, b.from, b.to)))
            << plan.challenges[0];
    }
}

TEST(LevelGeneratorTest, EachBlockRisesToItsBossAndEasesAfterIt) {
    // On paper: the level after a boss is lighter than the one before that
    // boss. (How hard the fight itself is only play shows: the bot's curve
    // test and the sim measure it.)
    int eased = 0, blocks = 0;
    // Boss 216 has no level after it in the tested range and is skipped, so the bosses from 16 to
    // 208 make 25 blocks.
    for (int boss = 16; boss <= 216; boss += 8) {
        const int before = PlanLevel(Rules(), boss - 1).Difficulty();
        const int after = boss + 1 <= 216 ? PlanLevel(Rules(), boss + 1).Difficulty() : 0;
        if (boss + 1 > 216) continue;
        ++blocks;
        eased += after < before;
    }
    // Drawn spices may weigh a level after a boss up: nearly all ease.
    EXPECT_GE(eased, blocks * 8 / 10) << eased << " of " << blocks;
    // Level 17 follows boss 16 and level 23 comes before boss 24, so they are the two ends of one
    // ramp. Levels 25 and 31 are the same two places in the next block.
    EXPECT_EQ(Rules().RampHostile(17), Rules().rampHostile.first);
    EXPECT_EQ(Rules().RampHostile(23), Rules().rampHostile.last);
    EXPECT_LT(Rules().RampSpeed(25), Rules().RampSpeed(31));
}

TEST(LevelGeneratorTest, NoRoomHoldsTwoCrazyRobotsOrACrazyRobotBesideASummoner) {
    // Both reach the player before a casual hand has turned to them all. Only
    // a level whose challenge is crazy robots or a crazy crowd may.
    int checked = 0;
    for (int n = 1; n <= 216; ++n) {
        const LevelPlan plan = PlanLevel(Rules(), n);
        // A level without a challenge stays not allowed, so the rule applies to it in full.
        bool allowed = false;
        for (const Challenge& c : Rules().challenges)
            if (!plan.challenges.empty() && c.name == plan.challenges[0])
                for (Feature f : c.features)
                    allowed |= f == Feature::Crazy || f == Feature::CrazyCrowd;
        if (allowed || plan.boss) continue;
        // Rooms are numbered from 1, so the vectors get one extra element and index 0 stays
        // unused.
        std::vector<int> crazy(size_t(plan.rooms) + 1, 0), summoners(size_t(plan.rooms) + 1, 0);
        for (const RobotPlan& r : plan.robots) {
            crazy[size_t(r.room)] += r.mood == RobotMood::Crazy;
            summoners[size_t(r.room)] += r.hostile() && r.kind == RobotKind::Summon;
        }
        for (int room = 1; room <= plan.rooms; ++room) {
            // With a summoner in the room no crazy robot is permitted, without one a single crazy
            // robot is.
            EXPECT_LE(crazy[size_t(room)], summoners[size_t(room)] ? 0 : 1)
                << "level " << n << " room " << room;
            // Counts the rooms that hold a crazy robot. A generator that made none at all would
            // satisfy the limit above, and the total at the end catches that.
            checked += crazy[size_t(room)] > 0;
        }
    }
    // The rule thins crazy robots out, it does not remove them.
    EXPECT_GT(checked, 100);
}

// Nothing in the scenery may change play: no tag, no layer, no component
// but a mesh, at any depth.
void ExpectOnlyLooks(const Json& o, const std::string& where) {
    // Calls itself for each child. A missing list of components or children reads as an empty
    // array, which ends the descent at the leaves. A component without a type fails too, since an
    // empty name is not MeshRenderer.
    EXPECT_FALSE(o.contains("tag")) << where;
    EXPECT_FALSE(o.contains("layer")) << where;
    for (const Json& c : o.value("components", Json::array()))
        EXPECT_EQ(c.value("type", ""), "MeshRenderer") << where;
    for (const Json& child : o.value("children", Json::array()))
        ExpectOnlyLooks(child, where + "/" + child.value("name", "?"));
}

// Distance on the ground from a point to the nearest part of the path. The plan stores tenths of a
// unit, so its coordinates are divided by 10. Neighbouring waypoints must differ, or the
// projection would divide by zero; a path of one point gives 1e9.
double DistanceToPath(const LevelPlan& plan, double x, double z) {
    double best = 1e9;
    for (size_t i = 1; i < plan.path.size(); ++i) {
        const double ax = plan.path[i - 1].x / 10.0, az = plan.path[i - 1].z / 10.0;
        const double dx = plan.path[i].x / 10.0 - ax, dz = plan.path[i].z / 10.0 - az;
        double t = ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz);
        // Keeps the foot of the perpendicular inside the segment. For a segment from (0, 0) to (0,
        // 10) and the point (1, 12), t is 1.2 and becomes 1, so the distance is taken to the end:
        // about 2.24.
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(x - ax - t * dx, z - az - t * dz));
    }
    return best;
}

TEST(LevelGeneratorTest, GeneratedLevelsHaveRoomsDoorwaysMarkersSunAndSky) {
    // Straight, a boss level on one waypoint, zigzag, winding.
    for (int n : {2, 16, 41, 59}) {
        SCOPED_TRACE("level " + std::to_string(n));
        const LevelPlan plan = PlanLevel(Rules(), n);
        const Json scene = SceneFromPlan(plan);
        // Both pointers refer to objects inside scene, which is const and lives until the end of
        // the loop body.
        const Json* rooms = nullptr;
        const Json* markers = nullptr;
        int sun = 0, sky = 0;
        for (const Json& o : scene["objects"]) {
            sun += o.value("template", "") == "Sun";
            sky += o.value("template", "") == "Sky";
            if (o.value("name", "") == "Rooms") rooms = &o;
            if (o.value("name", "") == "Path Markers") markers = &o;
        }
        EXPECT_EQ(sun, 1);
        EXPECT_EQ(sky, 1);
        ASSERT_TRUE(rooms && markers);
        ExpectOnlyLooks(*rooms, "Rooms");
        ExpectOnlyLooks(*markers, "Path Markers");

        int floors = 0;
        std::vector<std::pair<double, double>> lintels;
        for (const Json& c : (*rooms)["children"]) {
            floors += c.value("template", "") == "RoomFloor";
            // Each doorway is found by its lintel, and only x and z are kept, to be compared with
            // points on the ground.
            if (c.value("name", "").find("Lintel") != std::string::npos)
                lintels.emplace_back(c["position"][0].get<double>(),
                                     c["position"][2].get<double>());
        }
        EXPECT_EQ(floors, plan.rooms);
        // A doorway stands on every room entry, open where the path goes through.
        std::vector<std::pair<double, double>> entries;
        for (const WaypointPlan& w : plan.path)
            if (w.checkPoint) entries.emplace_back(w.x / 10.0, w.z / 10.0);
        // The lists are compared in order and without tolerance, so the doorways must be written
        // in path order at exactly the waypoints' coordinates.
        EXPECT_EQ(lintels, entries);

        // Dashes lie on the path, 1.5 units apart; a path of one point has none.
        const Json& dashes = (*markers)["children"];
        if (plan.path.size() == 1)
            EXPECT_TRUE(dashes.empty());
        else
            EXPECT_GT(dashes.size(), 10u);
        for (size_t i = 0; i < dashes.size(); ++i) {
            const double x = dashes[i]["position"][0], z = dashes[i]["position"][2];
            // The small margin is there for rounded coordinates.
            EXPECT_LT(DistanceToPath(plan, x, z), 0.02) << i;
            if (i == 0) continue;
            const double px = dashes[i - 1]["position"][0], pz = dashes[i - 1]["position"][2];
            // The 1.5 units run along the path. Across a corner the straight line between two
            // dashes is shorter, hence the lower bound of 1.3, while the upper bound leaves only a
            // little for rounding.
            EXPECT_GT(std::hypot(x - px, z - pz), 1.3) << i;
            EXPECT_LE(std::hypot(x - px, z - pz), 1.52) << i;
        }
    }
}

// For tests that load levels by name. The generator is installed as the scene source before any
// scene is asked for.
class LevelWorldTest : public ::testing::Test {
  protected:
    LevelWorldTest() {
        InstallLevelGenerator();
        AddMediaModules(world);
        AddPhysicsAndInputModules(world);
    }
    // The scene source is static and not part of the world, so it is cleared here. Otherwise later
    // tests in the same process would still get generated levels.
    ~LevelWorldTest() override { Content::SetSceneSource({}); }
    World world;
};

TEST_F(LevelWorldTest, HandMadeLevelsKeepTheirPlaces) {
    for (int n : {1, 3, 5, 8}) {
        const std::string name = "Level " + std::to_string(n);
        ASSERT_TRUE(world.content().HasSceneFile(name)) << name;
        std::ifstream in(world.content().ScenePath(name));
        const Json file = Json::parse(in);
        // The scene must equal its file and must differ from what the generator makes for the same
        // number, so a generated level cannot pass for the hand-made one.
        EXPECT_EQ(world.content().Scene(name), file) << name << " must come from its file";
        EXPECT_NE(world.content().Scene(name), GenerateLevel(Rules(), n)) << name;
    }
    EXPECT_FALSE(world.content().HasSceneFile("Level 2"));
    // Messages about a scene name where it came from.
    EXPECT_EQ(world.content().SceneOrigin("Level 2"), "Level 2 (generated)");
    EXPECT_EQ(world.content().SceneOrigin("Level 1"), world.content().ScenePath("Level 1"));
}

TEST_F(LevelWorldTest, AnyLevelNumberFromOneUpLoadsAndPassesTheChecks) {
    // The numbers mix hand-made levels (1, 8), multiples of eight, the last number the other tests
    // cover (216), its neighbours, and numbers far beyond it.
    for (int n : {1, 2, 8, 24, 99, 215, 216, 217, 500, 123456}) {
        const std::string name = "Level " + std::to_string(n);
        SCOPED_TRACE(name);
        EXPECT_TRUE(world.content().HasScene(name));
        EXPECT_EQ(CheckLevelScene(name, world.content().Scene(name), world.content()),
                  std::vector<std::string>{});
    }
    CapturingLogSink log;
    ASSERT_TRUE(world.LoadFirstScene("Level 123456"));
    world.RunFrames(3);
    // Loading and the first three frames may log information, but a single warning or error fails
    // the test.
    for (const LogEntry& e : log.Entries()) EXPECT_EQ(e.level, LogLevel::Info) << e.message;
}

TEST_F(LevelWorldTest, NamesTheGameNeverWritesAreNotGenerated) {
    // In order: zero, a negative number, a leading zero, a trailing letter, two names without a
    // number, a small first letter, and ten digits. The last is refused although the value would
    // still fit a 32-bit int.
    for (const char* name : {"Level 0", "Level -3", "Level 07", "Level 2x", "Level ", "Level",
                             "level 2", "Level 1234567890"}) {
        EXPECT_FALSE(LevelNumber(name).has_value()) << name;
        EXPECT_FALSE(world.content().HasScene(name)) << name;
    }
    CapturingLogSink log;
    EXPECT_FALSE(world.LoadFirstScene("Level 0"));
    // The generator declines the name, so loading falls through to the search for a file, and that
    // is what the error reports.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "file not found"));
}

// Breaks a good scene one way at a time; each break must be named.
TEST_F(LevelWorldTest, TheChecksNameEachFault) {
    const Json good = GenerateLevel(Rules(), 30);
    // The unbroken scene must be clean by the checks first. Only then does a fault found later
    // come from the change made by its case.
    ASSERT_EQ(CheckLevelScene("Level 30", good, world.content()), std::vector<std::string>{});
    // Returns a reference into the scene passed in, so the cases below change that scene and not a
    // copy.
    auto robot = [](Json& scene) -> Json& {
        for (Json& o : scene["objects"])
            if (o.value("template", "") == "TvNormal" || o.value("template", "") == "TvFly")
                return o;
        throw std::runtime_error("no robot");
    };
    struct Case {
        const char* fault;
        std::function<void(Json&)> breakIt;
    };
    // Some cases reach objects by index: 4 has to be the path and 2 the object with the
    // EnemyController. If the generator writes its objects in another order, these numbers must
    // follow.
    const std::vector<Case> cases = {
        {"is not on the path", [&](Json& s) { robot(s)["components"][0]["roomId"] = 9; }},
        {"does not exist", [&](Json& s) { robot(s)["template"] = "TvGhost"; }},
        {"is not one the game uses",
         [&](Json& s) { s["objects"][4]["children"][0]["tag"] = "Exit"; }},
        {"not a named layer", [&](Json& s) { robot(s)["layer"] = "Robots"; }},
        {"cannot turn", [&](Json& s) { robot(s)["position"][2] = 5.0; }},
        {"does not stand over a floor", [&](Json& s) { robot(s)["position"][0] = 40.0; }},
        {"does not match its class",
         [&](Json& s) { robot(s)["components"][0]["typeEnemy"] = "Speaker"; }},
        {"no object tagged \"Path\"", [&](Json& s) { s["objects"].erase(4); }},
        {"exactly one EnemyController", [&](Json& s) { s["objects"].erase(2); }},
        {"nothing to beat",
         [&](Json& s) {
             // Keeps everything except objects whose template name starts with "Tv", which leaves
             // a level without robots.
             Json kept = Json::array();
             for (Json& o : s["objects"])
                 if (o.value("template", "").rfind("Tv", 0) != 0) kept.push_back(o);
             s["objects"] = kept;
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so the breaks do not add up.
        Json broken = good;
        c.breakIt(broken);
        const std::vector<std::string> faults =
            CheckLevelScene("Level 30", broken, world.content());
        ASSERT_FALSE(faults.empty()) << c.fault;
        bool named = false;
        // One break can lead to several messages, so it is enough that one of them names the
        // fault.
        for (const std::string& f : faults) named |= f.find(c.fault) != std::string::npos;
        EXPECT_TRUE(named) << c.fault << "; got " << faults.front();
        // A message has to begin with the scene's name, so that a reader knows which level it is
        // about.
        EXPECT_EQ(faults.front().rfind("Level 30: ", 0), 0u) << faults.front();
    }
}

TEST_F(LevelWorldTest, ABossLevelsPathEndsWhereTheFightIs) {
    // The hand-made boss level and a generated one: the player never walks
    // on during the fight. One waypoint more, and the beam would go off.
    for (int n : {8, 16}) {
        const std::string name = "Level " + std::to_string(n);
        Json scene = world.content().Scene(name);
        // Confirms that the path is accepted as it stands, so the one fault below is due to the
        // added waypoint.
        ASSERT_EQ(CheckLevelScene(name, scene, world.content()), std::vector<std::string>{});
        for (Json& o : scene["objects"])
            if (o.value("name", "") == "Path")
                o["children"].push_back({{"name", "Beyond"}, {"position", Vec(0, 0, -4)}});
        const std::vector<std::string> faults = CheckLevelScene(name, scene, world.content());
        // Exactly one fault is expected: the extra point may break the rule about the path's end,
        // but no other.
        ASSERT_EQ(faults.size(), 1u) << name;
        EXPECT_EQ(faults[0].rfind(name + ": object 'Path/Beyond': the path of a boss level goes on "
                                         "past its last room entry",
                                  0),
                  0u)
            << faults[0];
    }
}

TEST(LevelRulesTest, ABrokenRulesFileIsNamedWithTheField) {
    // The process number in the directory name keeps test processes that run at the same time from
    // writing to the same file.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("zapper-rules-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The real rules are the starting point, so each case differs from a valid file only in what
    // it breaks.
    Json rules = Json::parse(std::ifstream(DefaultContentRoot() + "/levels/rules.json"));
    struct Case {
        const char* field;
        std::function<void(Json&)> breakIt;
    };
    const std::vector<Case> cases = {
        {"bands[1].rooms", [](Json& r) { r["bands"][1]["rooms"] = Json::array({3}); }},
        {"bands[0].speed[1]", [](Json& r) { r["bands"][0]["speed"][1] = 1.5; }},
        {"bands[2]: must start at level", [](Json& r) { r["bands"][2]["from"] = 80; }},
        {"bands[0].paths", [](Json& r) { r["bands"][0]["paths"] = Json::array({"spiral"}); }},
        {"bossBands[0]: \"maxHp\" is missing", [](Json& r) { r["bossBands"][0].erase("maxHp"); }},
        {"challenges[1].features: \"ghosts\" is not one of",
         [](Json& r) { r["challenges"][1]["features"][0] = "ghosts"; }},
        {"challenges[2].level: must come after the challenge before it",
         [](Json& r) { r["challenges"][2]["level"] = 2; }},
        {"challenges[0]: level 16 is a boss level",
         [](Json& r) {
             r["challenges"][0]["level"] = 16;
             // The next challenge is taken out so that the move to level 16 does not clash with
             // the order of levels, which would be a different fault from the one expected.
             r["challenges"].erase(1);
         }},
        {"sawTooth.speed[0]", [](Json& r) { r["sawTooth"]["speed"][0] = 500; }},
    };
    for (const Case& c : cases) {
        Json broken = rules;
        c.breakIt(broken);
        const std::string path = (dir / "rules.json").string();
        // The stream is a temporary and is closed at the end of this statement, so the whole text
        // is in the file before the loader opens it.
        std::ofstream(path) << broken.dump();
        try {
            LoadLevelRules(path);
            // Reached only if the loader did not throw. The test goes on, so the remaining cases
            // are still tried.
            ADD_FAILURE() << c.field << " was accepted";
        } catch (const ContentError& e) {
            // The message must name both the file and the field. An exception of another type is
            // not caught here and fails the test.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zapper::levels

/*
 * Feeds hand-written scenes and templates to a real world and checks what it logs and what it
 * keeps playing. Each test writes JSON files into its own folder, points the world's content at
 * that folder again to drop cached copies, loads a scene and searches the captured log for
 * fragments of the message. Broken content must give an error and leave the scene "Good" active
 * with its one object, while doubtful values must only warn and let the scene load. The last test
 * covers nesting depth, both for files and for documents made in memory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Probes.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/PhysicsAndInputModules.h"

namespace zapper::testing {
namespace {

namespace fs = std::filesystem;

// Broken and doubtful content: a content folder of its own per test, one
// scene that loads, and a check that a broken scene leaves it playing.
class ContentTest : public ::testing::Test {
  protected:
    // root_ is declared before world and so is initialised first, which the world's own
    // initialiser relies on. The process id and the test's name keep the folders of different
    // tests and of parallel runs apart.
    ContentTest()
        : root_(fs::temp_directory_path() /
                ("zapper-content-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          world(root_.string()) {
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "templates");
        WriteScene("Good", R"({"objects": [{"name": "Keeper"}]})");
        // This is an EXPECT because a constructor cannot use the ASSERT macros, which return from
        // the function they are in.
        EXPECT_TRUE(world.LoadFirstScene("Good"));
    }
    // The body runs before the members are destroyed, so the folder goes while the world still
    // exists.
    ~ContentTest() override { fs::remove_all(root_); }

    void WriteScene(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "scenes" / (name + ".json")) << text;
    }
    void WriteTemplate(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "templates" / (name + ".json")) << text;
    }

    // Loads "Bad" and returns the one error it logged; the old scene stays.
    std::string LoadBroken(const std::string& what) {
        // Cases in a loop reuse the same file names with new text; a cached copy would answer for
        // an earlier case.
        world.content().SetRoot(root_.string());  // drop cached copies
        CapturingLogSink log;
        world.LoadScene("Bad");
        // The outcome is checked after a frame, unlike that of LoadFirstScene, which the tests
        // read straight away.
        world.Frame(1.0 / 60);
        EXPECT_EQ(world.activeSceneName(), "Good") << what;
        EXPECT_NE(world.FindByName("Keeper"), nullptr) << what;
        // Exactly one object means that nothing from the refused scene was left behind beside the
        // Keeper.
        EXPECT_EQ(world.ObjectCount(), 1u) << what;
        // Error entries are joined, one to a line, and warnings are left out. An empty result
        // means the load failed without saying why, which counts as a failure here.
        std::string errors;
        for (const auto& e : log.Entries())
            if (e.level == LogLevel::Error) errors += e.message + "\n";
        EXPECT_FALSE(errors.empty()) << what;
        return errors;
    }

    fs::path root_;
    World world;
};

// One broken scene and what its error must say. The text in what only labels a failing check.
struct Case {
    const char* what;
    const char* scene;
    const char* templ;  // written as template "T" when set
    // Each fragment has to appear somewhere in the message; their order is not checked.
    std::vector<const char*> mentions;
};

void ExpectMentions(const Case& c, const std::string& message) {
    for (const char* m : c.mentions)
        EXPECT_NE(message.find(m), std::string::npos) << c.what << ": " << message;
}

TEST_F(ContentTest, EveryJsonErrorIsAContentErrorNamingFileObjectAndField) {
    std::vector<Case> cases = {
        {"a number too large for a double in a transform",
         "{\"objects\": [{\"name\": \"Room\", \"children\": [\n"
         "  {\"name\": \"Robot\", \"position\": [0, 1e400, 0]}]}]}",
         nullptr,
         {"Bad.json:2:", "object 'Room/Robot'", "field 'position[1]'", "too large for a double",
          "1e400"}},
        {"a number too large for a double in a component field",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "value": -1e999}]}]})",
         nullptr,
         {"Bad.json:1:", "object 'A'", "component 'Probe'", "field 'value'", "too large"}},
        {"a number too large for a double in a template",
         R"({"objects": [{"template": "T"}]})",
         R"({"name": "Robot", "children": [{"name": "Head", "scale": [1e309, 1, 1]}]})",
         {"T.json:1:", "object 'Robot/Head'", "field 'scale[0]'", "too large for a double"}},
        {"broken syntax",
         "{\"objects\": [\n{\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"value\": "
         "]}]}",
         nullptr,
         {"Bad.json:2:", "object 'A'", "component 'Probe'", "field 'value'", "broken JSON"}},
        {"a whole number too large for its field",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "value": 99999999999}]}]})",
         nullptr,
         {"object 'A'", "component 'Probe'", "field 'value'", "out of range"}},
        {"a number too large for a float field",
         R"({"objects": [{"name": "A", "components": [{"type": "Linker", "speed": 1e300}]}]})",
         nullptr,
         {"object 'A'", "component 'Linker'", "field 'speed'", "too large"}},
        {"a number too large for a float position",
         R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
         nullptr,
         {"object 'A'", "field 'position'", "too large"}},
        {"a key given twice in a component",
         "{\"objects\": [{\"name\": \"A\", \"components\": [\n"
         "  {\"type\": \"Probe\", \"value\": 1,\n   \"value\": 2}]}]}",
         nullptr,
         {"Bad.json:3:4:", "object 'A'", "component 'Probe'", "field 'value'",
          "the key \"value\" is given twice in one object (first on line 2)"}},
        {"a key given twice at the top of a template",
         R"({"objects": [{"template": "T"}]})",
         "{\"name\": \"Robot\",\n \"name\": \"Other\"}",
         {"T.json:2:2:", "the key \"name\" is given twice"}},
        {"a template path that climbs out of the templates",
         R"({"objects": [{"template": "../scenes/Bad"}]})",
         nullptr,
         {"Bad.json", "field 'template'", "template \"../scenes/Bad\" is refused", "without '/'"}},
        {"a layer number beyond the layers",
         R"({"objects": [{"name": "A", "layer": 4294967304}]})",
         nullptr,
         {"object 'A'", "field 'layer'", "unknown layer"}},
    };
    for (const Case& c : cases) {
        WriteScene("Bad", c.scene);
        // A T.json from an earlier case stays on disk, but the scenes without a templ of their own
        // do not name it.
        if (c.templ) WriteTemplate("T", c.templ);
        ExpectMentions(c, LoadBroken(c.what));
    }
}

TEST_F(ContentTest, EveryTemplateASceneCanReachIsCheckedWhenItLoads) {
    // The scene names Minion only in a component's field and does not build it, so an error in
    // Minion shows that the check follows such fields when the scene loads.
    const char* scene =
        R"({"objects": [{"name": "Boss", "components": [{"type": "Linker", "spawn": "Minion"}]}]})";
    // The message starts at the broken file and walks back through its users. In the third case
    // Boss spawns Minion and Minion spawns Spark, so the error is in Spark.json, used by
    // Minion.json. The second case reports a missing template in the file that names it, followed
    // by the scene's Boss.
    std::vector<Case> cases = {
        {"a broken template named by a field",
         scene,
         R"({"name": "Minion", "components": [{"type": "Probe", "lable": "x"}]})",
         {"templates/Minion.json", "object 'Minion'", "field 'lable'", "unknown field", "used by ",
          "Bad.json: object 'Boss', component 'Linker', field 'spawn'"}},
        {"a missing template named by a template's field",
         scene,
         R"({"name": "Minion", "components": [{"type": "Linker", "spawn": "Ghost"}]})",
         {"templates/Minion.json", "no template named \"Ghost\"", "field 'spawn'",
          "Bad.json: object 'Boss'"}},
        {"a broken template two references away",
         scene,
         R"({"name": "Minion", "components": [{"type": "Linker", "spawn": "Spark"}]})",
         {"templates/Spark.json", "number too large", "template \"Spark\" is used by",
          "Minion.json: object 'Minion', component 'Linker', field 'spawn'"}},
    };
    // Spark is broken throughout the loop, but only the third case reaches it; the first two
    // Minions do not name it.
    WriteTemplate("Spark", R"({"name": "Spark", "position": [1e999, 0, 0]})");
    for (const Case& c : cases) {
        WriteScene("Bad", c.scene);
        WriteTemplate("Minion", c.templ);
        ExpectMentions(c, LoadBroken(c.what));
    }

    // Templates that name each other, or themselves, are checked once and load.
    WriteTemplate("Minion",
                  R"({"name": "Minion", "components": [{"type": "Linker", "spawn": "Minion"}],
                               "children": [{"name": "Kid", "components": [{"type": "Linker", "spawn": "Spark"}]}]})");
    // This replaces the broken Spark and closes a second loop: Minion names itself, its Kid names
    // Spark, and Spark names Minion again. A check that did not remember what it had visited would
    // not end.
    WriteTemplate("Spark",
                  R"({"name": "Spark", "components": [{"type": "Linker", "spawn": "Minion"}]})");
    WriteScene("Fine", scene);
    // Without this, the Minion and Spark cached from the last case could answer instead of the
    // files just written.
    world.content().SetRoot(root_.string());
    CapturingLogSink log;
    ASSERT_TRUE(world.LoadFirstScene("Fine"));
    EXPECT_TRUE(log.Entries().empty());
    // Only the scene's own objects exist: the checks leave nothing behind.
    EXPECT_EQ(world.ObjectCount(), 1u);
    // Building Minion has to end as well, although one of its own fields names it.
    EXPECT_NE(world.Instantiate("Minion"), nullptr);
}

TEST_F(ContentTest, MessagesSayWhereEvenBeforeAnObjectHasItsName) {
    // Cracked is valid JSON with a component type that does not exist, so it fails only when its
    // contents are checked.
    WriteTemplate("Cracked", R"({"name": "Cracked", "components": [{"type": "Nope"}]})");
    // An object without a name is shown by its place among its siblings, counted from 0: in Room's
    // children A is #0 and the next one is Room/#1. An object that starts from a template but
    // gives its own name is shown by that name, here Room/C2, while the error inside the template
    // keeps the template's own path.
    std::vector<Case> cases = {
        {"an unknown template",
         R"({"objects": [{"name": "Room", "children": [{"name": "A"}, {"template": "Ghost"}]}]})",
         nullptr,
         {"Bad.json: object 'Room/#1', field 'template': no template named \"Ghost\"",
          "templates/Ghost.json"}},
        {"a broken template an object starts from",
         R"({"objects": [{"name": "Room", "children": [{"template": "Cracked", "name": "C2"}]}]})",
         nullptr,
         {"Cracked.json: object 'Cracked', component 'Nope'", "is used by ",
          "Bad.json: object 'Room/C2', field 'template'"}},
        {"an object that is not a JSON object",
         R"({"objects": [{"name": "Room", "children": [{"name": "A"}, 3]}]})",
         nullptr,
         {"Bad.json: object 'Room/#1': an object must be a JSON object"}},
        {"an object without a name",
         R"({"objects": [{"name": "A"}, {"tag": "Enemy"}]})",
         nullptr,
         {"Bad.json: object '#1': every object needs a \"name\" string"}},
        {"a scene that is not an object",
         "[1, 2]",
         nullptr,
         {"Bad.json: a scene must be a JSON object"}},
        {"an unknown key at the top of a scene",
         R"({"objects": [], "objectz": 1})",
         nullptr,
         {"Bad.json: field 'objectz': unknown key"}},
    };
    for (const Case& c : cases) {
        WriteScene("Bad", c.scene);
        std::string message = LoadBroken(c.what);
        ExpectMentions(c, message);
        // The parts of a message are joined by colons, so two in a row would mean that an empty
        // part was printed.
        EXPECT_EQ(message.find("::"), std::string::npos) << c.what << ": " << message;
    }
    // Messages about the file as a whole have one colon after the name, too.
    WriteScene("Bad", "{\"objects\": [}");
    // This array breaks off before any object begins, so the message has no object or field to
    // name.
    std::string broken = LoadBroken("broken syntax at the top");
    EXPECT_EQ(broken.find("::"), std::string::npos) << broken;
}

TEST_F(ContentTest, ValuesThatCannotBeMeantWarnNamingThePlaceAndPlayGoesOn) {
    AddPhysicsAndInputModules(world);
    // Like Case, but it holds a single object's text, which the loop wraps into a scene, and the
    // scene is expected to load.
    struct Doubt {
        const char* what;
        const char* object;
        std::vector<const char*> mentions;
    };
    // These values can all be read, so they get past the checks for broken content: 1e38, for
    // instance, still fits a float. Scale is judged with the parents' share included: Rock has no
    // scale of its own, but inherits 5000 from Big, and the warning names Rock because the
    // Rigidbody is there.
    std::vector<Doubt> cases = {
        {"a negative mass",
         R"({"name": "Crate", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": -2}]})",
         {"object 'Crate', component 'Rigidbody', field 'mass'", "-2", "at least 0"}},
        {"a negative radius",
         R"({"name": "Ball", "components": [{"type": "SphereCollider", "radius": -0.5}]})",
         {"object 'Ball', component 'SphereCollider', field 'radius'", "-0.5"}},
        {"a zero scale on a rigid body",
         R"({"name": "Flat", "scale": [1, 0, 1], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]})",
         {"object 'Flat', field 'scale'", "on a Rigidbody cannot be meant"}},
        {"a huge scale on a rigid body, from its parent",
         R"({"name": "Big", "scale": [5000, 5000, 5000], "children": [{"name": "Rock",
             "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"}]}]})",
         {"object 'Big/Rock', field 'scale'", "on a Rigidbody"}},
        {"a position kilometres away",
         R"({"name": "Lost", "position": [0, 0, 90000]})",
         {"object 'Lost', field 'position'", "90000", "within -5000 to 5000"}},
        {"a negative room number",
         R"({"name": "Robot", "components": [{"type": "TvNormal", "roomId": -1}]})",
         {"object 'Robot', component 'TvNormal', field 'roomId'", "-1"}},
        {"a robot faster than any room",
         R"({"name": "Robot", "components": [{"type": "TvNormal", "speed": 1e38}]})",
         {"object 'Robot', component 'TvNormal', field 'speed'", "1e+38", "within 0 to 50"}},
        {"timed saves centuries apart",
         R"({"name": "Config", "components": [{"type": "LevelConfig", "autoSaveTime": 1e38}]})",
         {"object 'Config', component 'LevelConfig', field 'autoSaveTime'", "within 0 to 3600"}},
        {"a negative delay",
         R"({"name": "Walker", "components": [{"type": "PlayerBehavior", "delayTime": -3}]})",
         {"object 'Walker', component 'PlayerBehavior', field 'delayTime'", "-3"}},
    };
    for (const Doubt& c : cases) {
        WriteScene("Odd", std::string(R"({"objects": [)") + c.object + "]}");
        world.content().SetRoot(root_.string());
        // A new sink for each case keeps the warnings of earlier scenes out of this one's.
        CapturingLogSink log;
        world.LoadScene("Odd");
        world.Frame(1.0 / 60);
        // The opposite of LoadBroken: the doubtful scene has to become the active one.
        EXPECT_EQ(world.activeSceneName(), "Odd") << c.what;
        // Only warnings with this phrase are gathered, so another kind of warning cannot satisfy
        // the checks below.
        std::string warnings;
        for (const auto& e : log.Entries())
            if (e.level == LogLevel::Warning &&
                e.message.find("cannot be meant") != std::string::npos)
                warnings += e.message + "\n";
        EXPECT_NE(warnings.find("Odd.json: "), std::string::npos) << c.what << ": " << warnings;
        for (const char* m : c.mentions)
            EXPECT_NE(warnings.find(m), std::string::npos) << c.what << ": " << warnings;
    }

    // Sensible values say nothing.
    WriteScene("Odd",
               R"({"objects": [{"name": "Crate", "position": [10, 0, -4000], "scale": [2, 0.5, 2],
        "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 3}]}]})");
    // The values sit inside the limits tested above: -4000 is within -5000 to 5000, and the mass
    // is at least 0.
    world.content().SetRoot(root_.string());
    CapturingLogSink log;
    world.LoadScene("Odd");
    world.Frame(1.0 / 60);
    // Only this kind of warning is ruled out; the test does not demand an empty log.
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "cannot be meant"));
}

// An object with `levels` generations of single children, as scene text.
std::string NestedObject(int levels) {
    // Both halves grow by one generation per pass, so the brackets match. With levels 2 the result
    // is an L holding an L holding Leaf, which gives Leaf two parents; with 0 it is Leaf alone.
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += R"({"name": "L", "children": [)";
        close += "]}";
    }
    return open + R"({"name": "Leaf"})" + close;
}

TEST_F(ContentTest, DeepChildrenAreRefusedWithAMessageInsteadOfOverflowingTheStack) {
    struct Deep {
        const char* what;
        int levels;
        const char* mention;
    };
    // Each generation adds an object and an array to the JSON. 20000 generations therefore stop in
    // the reader, while 300 make only about 600 JSON levels, pass under its 1024 and are stopped
    // by the limit of 256 on children.
    std::vector<Deep> cases = {
        {"deeper than the JSON reader takes", 20000, "nested more than 1024 levels"},
        {"deeper than objects may nest", 300, "children nest more than 256 levels"},
    };
    for (const Deep& c : cases) {
        WriteScene("Bad", R"({"objects": [)" + NestedObject(c.levels) + "]}");
        std::string message = LoadBroken(c.what);
        EXPECT_NE(message.find("Bad.json"), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.mention), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find("object 'L/L/L"), std::string::npos) << c.what << ": " << message;
        // The full path of 300 names joined by slashes takes 599 characters by itself, so a
        // message under 600 that also names the file cannot contain all of it.
        EXPECT_LT(message.size(), 600u) << "the path is shortened: " << message;
    }

    // Documents made in memory skip the reader; building still stops.
    Json deep = Json::object({{"name", "Leaf"}});
    // Builds from the inside out: each pass makes the document so far the only child of a new L.
    // Moving it avoids copying the whole nest on every pass.
    for (int i = 0; i < 20000; ++i)
        deep = Json::object({{"name", "L"}, {"children", Json::array({std::move(deep)})}});
    world.content().AddTemplate("Deep", std::move(deep));
    CapturingLogSink log;
    EXPECT_EQ(world.Instantiate("Deep"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "children nest more than 256 levels"));
    // Only the Keeper is left, so a refused Instantiate leaves no half-built objects in the world.
    EXPECT_EQ(world.ObjectCount(), 1u);

    // A deep hierarchy within the bound loads whole.
    WriteScene("Tall", R"({"objects": [)" + NestedObject(200) + "]}");
    world.content().SetRoot(root_.string());
    ASSERT_TRUE(world.LoadFirstScene("Tall"));
    GameObject* leaf = world.FindByName("Leaf");
    ASSERT_NE(leaf, nullptr);
    int parents = 0;
    // Walks from Leaf up to the root, whose parent is null, so the count is the number of
    // generations above Leaf.
    for (const Transform* t = leaf->transform().parent(); t; t = t->parent()) ++parents;
    EXPECT_EQ(parents, 200);
}

}  // namespace
}  // namespace zapper::testing

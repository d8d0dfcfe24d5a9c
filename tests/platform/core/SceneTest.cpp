/*
 * Tests loading scenes and templates from JSON files on disk. Each test writes its files into a
 * folder of its own, loads them through a World rooted there, and then looks at the objects, the
 * probes' journal or the captured log. LoadFirstScene loads at once and reports success, while
 * LoadScene only asks: the switch, or the error, comes at the end of the next frame. A failed load
 * must leave the running scene as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Probes.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace zapper::testing {
namespace {

namespace fs = std::filesystem;

// A content folder of its own per test, removed afterwards.
class SceneTest : public ::testing::Test {
  protected:
    // The process id and test name keep runs side by side out of each other's folders. The world
    // is built from root_, so root_ must stay declared before it; at that point the folders do not
    // exist yet.
    SceneTest()
        : root_(fs::temp_directory_path() /
                ("zapper-scene-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          world(root_.string()) {
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "templates");
        Journal().clear();
    }
    ~SceneTest() override { fs::remove_all(root_); }

    void WriteScene(const std::string& name, const std::string& text) {
        Write(root_ / "scenes" / (name + ".json"), text);
    }
    void WriteTemplate(const std::string& name, const std::string& text) {
        Write(root_ / "templates" / (name + ".json"), text);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // caller loads it. Writing the same name again replaces the old text.
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

    fs::path root_;
    World world;
};

TEST_F(SceneTest, FieldsTransformsAndReferencesLoad) {
    // References are paths of object names from the scene's root. A field that holds a component,
    // such as probe, names the object that carries it.
    WriteScene("A", R"({"objects": [
        {"name": "Path", "children": [{"name": "P1", "position": [1, 2, 3]}, {"name": "P2"}]},
        {"name": "Robot", "tag": "Enemy", "layer": "Enemy", "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "Probe", "label": "r", "value": 7},
                        {"type": "Linker", "target": "Path/P1", "probe": "Robot",
                         "points": ["Path/P1", "Path/P2"], "speed": 2.5, "flag": true}]}
    ]})");
    ASSERT_TRUE(world.LoadFirstScene("A"));
    GameObject* robot = world.FindWithTag("Enemy");
    ASSERT_NE(robot, nullptr);
    // The scene gives the layer by name, and "Enemy" resolves to number 8.
    EXPECT_EQ(robot->layer(), 8);
    EXPECT_TRUE(robot->transform().localScale() == Vector3(2, 2, 2));
    auto* linker = robot->GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->target->name(), "P1");
    EXPECT_TRUE(linker->target->transform().position() == Vector3(1, 2, 3));
    EXPECT_EQ(linker->probe.Get(), robot->GetComponent<Probe>());
    ASSERT_EQ(linker->points.size(), 2u);
    EXPECT_EQ(linker->points[1]->name(), "P2");
    EXPECT_FLOAT_EQ(linker->speed, 2.5f);
    EXPECT_TRUE(linker->flag);
    // Fields were set before Awake ran.
    EXPECT_EQ(Journal().front(), "r:Awake");
}

TEST_F(SceneTest, BrokenContentIsRejectedNamingFileObjectAndField) {
    struct Case {
        const char* what;
        const char* scene;
        // Pieces that must all appear in the one logged message.
        std::vector<const char*> mentions;
    };
    // Messages give an object by its path, so B inside A reads 'A/B'. One without a name of its
    // own is given by its index, as in '#0'. A missing template is reported against the template's
    // file, Ghost.json, as well as the object that asked for it.
    std::vector<Case> cases = {
        {"broken JSON", R"({"objects": [ {"name": "A", )", {"Bad.json", "broken JSON"}},
        {"unknown component",
         R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         {"Bad.json", "object 'A'", "component 'Nope'", "unknown component"}},
        {"unknown field",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "lable": "x"}]}]}]})",
         {"object 'A/B'", "component 'Probe'", "field 'lable'", "unknown field"}},
        {"wrong value type",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "value": "seven"}]}]})",
         {"field 'value'", "whole number"}},
        {"missing object",
         R"({"objects": [{"name": "A", "components": [{"type": "Linker", "target": "Nowhere/X"}]}]})",
         {"field 'target'", "missing object 'Nowhere/X'"}},
        {"wrong component at path",
         R"({"objects": [{"name": "A", "components": [{"type": "Linker", "probe": "A"}]}]})",
         {"field 'probe'", "has no Probe"}},
        {"unknown object key",
         R"({"objects": [{"name": "A", "colour": 3}]})",
         {"object 'A'", "field 'colour'"}},
        {"missing name", R"({"objects": [{"tag": "x"}]})", {"needs a \"name\""}},
        {"missing template",
         R"({"objects": [{"template": "Ghost"}]})",
         {"Ghost.json", "object '#0', field 'template'", "no template named"}},
    };
    WriteScene(
        "Good",
        R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe", "label": "old"}]}]})");
    // Gives every broken load below a running scene to fall back on.
    ASSERT_TRUE(world.LoadFirstScene("Good"));
    for (const Case& c : cases) {
        WriteScene("Bad", c.scene);
        // Each case rewrites the same Bad.json; with the cache kept, the second case would be
        // judged on the first one's text.
        World::Current().content().SetRoot(root_.string());  // drop the cached copy
        // A new sink for each case, so the count of one entry below covers this load alone.
        CapturingLogSink log;
        world.LoadScene("Bad");
        world.Frame(1.0 / 60);
        ASSERT_EQ(log.Entries().size(), 1u) << c.what;
        const std::string& message = log.Entries()[0].message;
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Error) << c.what;
        for (const char* m : c.mentions)
            EXPECT_NE(message.find(m), std::string::npos) << c.what << ": " << message;
        // The game goes on in the scene it had, with nothing of the broken one left.
        EXPECT_EQ(world.activeSceneName(), "Good") << c.what;
        EXPECT_NE(world.FindByName("Keeper"), nullptr) << c.what;
        // Only Keeper is left: objects built before the error was found, such as A, must be gone
        // too.
        EXPECT_EQ(world.ObjectCount(), 1u) << c.what;
    }
    EXPECT_FALSE(world.LoadFirstScene("Missing"));
}

TEST_F(SceneTest, LoadHappensAtTheEndOfTheFrameAndKeptObjectsSurvive) {
    WriteScene("One",
               R"({"objects": [{"name": "Old", "components": [{"type": "Probe", "label": "old"}]},
                                      {"name": "Kept", "children": [{"name": "KeptChild"}]}]})");
    WriteScene(
        "Two",
        R"({"objects": [{"name": "New", "components": [{"type": "Probe", "label": "new"}]}]})");
    ASSERT_TRUE(world.LoadFirstScene("One"));
    GameObject* kept = world.FindByName("Kept");
    // Only the root is marked; its child is expected to survive with it.
    world.DontDestroyOnLoad(*kept);
    // Uses up the old probe's Start, which would otherwise show in the journal compared below.
    world.Frame(1.0 / 60);
    world.clock.fixedDeltaTime = 10;  // no fixed step in the frame under test
    Journal().clear();
    world.LoadScene("Two");
    EXPECT_NE(world.FindByName("Old"),
              nullptr);  // the rest of the frame runs against the old scene
    world.Frame(1.0 / 60);
    EXPECT_EQ(world.FindByName("Old"), nullptr);
    EXPECT_NE(world.FindByName("New"), nullptr);
    // The same pointer as before: the object is carried over, not built again.
    EXPECT_EQ(world.FindByName("Kept"), kept);
    EXPECT_NE(world.FindByName("KeptChild"), nullptr);
    EXPECT_EQ(world.activeSceneName(), "Two");
    // The old scene's update ran in that frame, then it went, then the new one woke.
    std::vector<std::string> expected = {"old:Update",    "old:LateUpdate", "old:OnDisable",
                                         "old:OnDestroy", "new:Awake",      "new:OnEnable"};
    // There is no "new:Start", since the new scene wakes at the end of this frame and starts in
    // the next.
    EXPECT_EQ(Journal(), expected);
}

TEST_F(SceneTest, StartUpHookRunsBeforeTheFirstSceneWakes) {
    WriteScene("First",
               R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}]}]})");
    bool sawAsleep = false;
    // The hook runs when the objects exist but none has woken: the probe can be found while the
    // journal is still empty. The flag begins false, so a hook that is never called fails the test
    // as well.
    ASSERT_TRUE(world.LoadFirstScene("First", [&] {
        sawAsleep = Journal().empty() && world.FindObjectOfType(Probe::StaticType()) != nullptr;
    }));
    EXPECT_TRUE(sawAsleep);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
}

TEST_F(SceneTest, TemplatesInstantiateAwakeWithOverridesAndInternalReferences) {
    WriteTemplate("Robot", R"({"name": "Robot", "tag": "Enemy",
        "components": [{"type": "Probe", "label": "t", "value": 1}, {"type": "Linker", "target": "Head"}],
        "children": [{"name": "Head"}]})");
    // The scene's components are laid over the template's by type. Probe gets value 9 in place of
    // 1 and keeps the label "t"; Linker gains spawn and keeps its target.
    WriteScene("S", R"({"objects": [{"template": "Robot", "name": "R2", "position": [0, 0, 5],
                                     "components": [{"type": "Probe", "value": 9}, {"type": "Linker", "spawn": "Robot"}]}]})");
    ASSERT_TRUE(world.LoadFirstScene("S"));
    GameObject* r2 = world.FindByName("R2");
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(r2->GetComponent<Probe>()->value, 9);
    EXPECT_EQ(r2->GetComponent<Probe>()->label, "t");
    EXPECT_EQ(r2->GetComponent<Linker>()->target->name(), "Head");
    // The template's "Head" must resolve to this instance's own child.
    EXPECT_EQ(r2->GetComponent<Linker>()->target->transform().parent(), &r2->transform());
    EXPECT_EQ(r2->GetComponent<Linker>()->spawn.name, "Robot");

    Journal().clear();
    GameObject* copy = world.Instantiate("Robot", {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    ASSERT_NE(copy, nullptr);
    // Instantiate wakes the copy before it returns, with no frame run. Only the probe writes to
    // the journal; the Linker is silent.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"t:Awake", "t:OnEnable"}));
    EXPECT_TRUE(copy->transform().position() == Vector3(1, 2, 3));
    // R2 and the copy, both tagged by the template.
    EXPECT_EQ(world.FindAllWithTag("Enemy").size(), 2u);

    CapturingLogSink log;
    EXPECT_EQ(world.Instantiate("Nope"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nope.json"));
    EXPECT_EQ(world.Instantiate("../scenes/S"), nullptr);  // names stay inside the content folder
}

TEST_F(SceneTest, SelfIncludingTemplateIsAnErrorNotARecursion) {
    WriteTemplate("Loop", R"({"name": "L", "children": [{"template": "Loop"}]})");
    CapturingLogSink log;
    EXPECT_EQ(world.Instantiate("Loop"), nullptr);
    // Loading stops at a nesting limit, so the mistake ends in a logged error and not in a stack
    // overflow.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nest too deeply"));
    // The levels built before the limit was reached must be removed again.
    EXPECT_EQ(world.ObjectCount(), 0u);
}

}  // namespace
}  // namespace zapper::testing

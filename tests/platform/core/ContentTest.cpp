#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Probes.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace zapper::testing {
namespace {

namespace fs = std::filesystem;

// Broken and doubtful content: a content folder of its own per test, one
// scene that loads, and a check that a broken scene leaves it playing.
class ContentTest : public ::testing::Test {
  protected:
    ContentTest()
        : root_(fs::temp_directory_path() /
                ("zapper-content-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          world(root_.string()) {
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "templates");
        WriteScene("Good", R"({"objects": [{"name": "Keeper"}]})");
        EXPECT_TRUE(world.LoadFirstScene("Good"));
    }
    ~ContentTest() override { fs::remove_all(root_); }

    void WriteScene(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "scenes" / (name + ".json")) << text;
    }
    void WriteTemplate(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "templates" / (name + ".json")) << text;
    }

    // Loads "Bad" and returns the one error it logged; the old scene stays.
    std::string LoadBroken(const std::string& what) {
        world.content().SetRoot(root_.string());  // drop cached copies
        CapturingLogSink log;
        world.LoadScene("Bad");
        world.Frame(1.0 / 60);
        EXPECT_EQ(world.activeSceneName(), "Good") << what;
        EXPECT_NE(world.FindByName("Keeper"), nullptr) << what;
        EXPECT_EQ(world.ObjectCount(), 1u) << what;
        std::string errors;
        for (const auto& e : log.Entries())
            if (e.level == LogLevel::Error) errors += e.message + "\n";
        EXPECT_FALSE(errors.empty()) << what;
        return errors;
    }

    fs::path root_;
    World world;
};

struct Case {
    const char* what;
    const char* scene;
    const char* templ;  // written as template "T" when set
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
        {"a layer number beyond the layers",
         R"({"objects": [{"name": "A", "layer": 4294967304}]})",
         nullptr,
         {"object 'A'", "field 'layer'", "unknown layer"}},
    };
    for (const Case& c : cases) {
        WriteScene("Bad", c.scene);
        if (c.templ) WriteTemplate("T", c.templ);
        ExpectMentions(c, LoadBroken(c.what));
    }
}

// An object with `levels` generations of single children, as scene text.
std::string NestedObject(int levels) {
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
        EXPECT_LT(message.size(), 600u) << "the path is shortened: " << message;
    }

    // Documents made in memory skip the reader; building still stops.
    Json deep = Json::object({{"name", "Leaf"}});
    for (int i = 0; i < 20000; ++i)
        deep = Json::object({{"name", "L"}, {"children", Json::array({std::move(deep)})}});
    world.content().AddTemplate("Deep", std::move(deep));
    CapturingLogSink log;
    EXPECT_EQ(world.Instantiate("Deep"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "children nest more than 256 levels"));
    EXPECT_EQ(world.ObjectCount(), 1u);

    // A deep hierarchy within the bound loads whole.
    WriteScene("Tall", R"({"objects": [)" + NestedObject(200) + "]}");
    world.content().SetRoot(root_.string());
    ASSERT_TRUE(world.LoadFirstScene("Tall"));
    GameObject* leaf = world.FindByName("Leaf");
    ASSERT_NE(leaf, nullptr);
    int parents = 0;
    for (const Transform* t = leaf->transform().parent(); t; t = t->parent()) ++parents;
    EXPECT_EQ(parents, 200);
}

}  // namespace
}  // namespace zapper::testing

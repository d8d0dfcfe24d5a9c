/*
 * Runs the save command inside the test process, with string streams in place of the standard
 * ones, on files in a temporary folder. "show" turns a save file into JSON and "put" turns JSON
 * from the input back into a save file, so the output of one can feed the other. The tests check
 * the bytes on disk, the messages and the exit status: 0 for success, 2 for wrong usage, 3 for
 * content that is refused and 4 for a file that does not exist.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// app/ has no library of its own yet, so its source is built into this test.
#include "app/SaveCommand.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace zapper {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::Vector;
using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

struct CommandRun {
    int status;
    std::string out, err;
};

// The arguments start at the verb, such as "show", and input stands for standard input. Fresh
// streams for each call keep one run's output out of the next.
CommandRun Save(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    int status = RunSaveCommand(args, in, out, err);
    return {status, out.str(), err.str()};
}

class SaveCommandTest : public ::testing::Test {
  protected:
    fs::path File(const char* name) const { return folder_.path() / name; }
    // GoogleTest builds a new fixture for each test, so no test sees files left by another.
    testing::TempFolder folder_;
};

TEST_F(SaveCommandTest, ShowPrintsTheRecordAsJson) {
    const fs::path level = File("level");
    WriteBytes(level, Vector("level-7.bin"));
    CommandRun r = Save({"show", level.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Both sides are parsed, so spacing does not matter. The ordered type keeps members in the
    // order they were written, so their order is compared as well.
    EXPECT_EQ(nlohmann::ordered_json::parse(r.out),
              nlohmann::ordered_json::parse(
                  R"({"type": "LevelData", "nameScene": "Level 7", "isGameMute": false})"));

    const fs::path player = File("player");
    WriteBytes(player, Vector("player-null-arrays.bin"));
    r = Save({"show", player.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::ordered_json::parse(r.out), nlohmann::ordered_json::parse(R"({
        "type": "PlayerData", "skillsList": null, "skinList": null,
        "currentSkin": {"skinName": null, "isEnable": false, "textureIndex": 0}})"));
}

TEST_F(SaveCommandTest, ShowThenPutGivesBackTheSameBytes) {
    for (const char* name :
         {"level-7.bin", "level-empty-muted.bin", "player-first-run.bin", "player-mixed.bin",
          "player-null-arrays.bin", "player-empty-arrays.bin"}) {
        const fs::path file = File("save");
        const Bytes original = Vector(name);
        WriteBytes(file, original);
        CommandRun shown = Save({"show", file.string()});
        ASSERT_EQ(shown.status, 0) << name << ": " << shown.err;
        // With the file gone, "put" has only the JSON to work from, so equal bytes show that the
        // text carries the whole record.
        fs::remove(file);
        CommandRun put = Save({"put", file.string()}, shown.out);
        EXPECT_EQ(put.status, 0) << name << ": " << put.err;
        EXPECT_EQ(ReadBytes(file), original) << name;
    }
}

TEST_F(SaveCommandTest, ShowRefusesWhatIsNotASaveNamingTheFileAndPlace) {
    struct Case {
        const char* vector;  // null: no file at all
        const char* message;
        int status;  // a missing file is a file error, a foreign one a bad save
    };
    const Case cases[] = {
        {nullptr, ": no such file", 4},
        {"damaged-truncated-player.bin", ": damaged at byte 294: ", 3},
        {"other-string-root.bin", ": not a level or player save (its root is a string)", 3},
        {"other-int-array-root.bin", ": not a level or player save (its root is an array)", 3},
    };
    for (const Case& c : cases) {
        const fs::path file = File("save");
        // The cases reuse one path. Removing the file first leaves nothing there for the case
        // whose vector is null.
        fs::remove(file);
        if (c.vector) WriteBytes(file, Vector(c.vector));
        CommandRun r = Save({"show", file.string()});
        EXPECT_EQ(r.status, c.status) << c.message;
        // Looks for the path directly followed by the message. The damaged case ends in a colon
        // and a space, so the detail after the byte position is left open.
        EXPECT_NE(r.err.find(file.string() + c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(SaveCommandTest, PutRefusesBadJsonAndLeavesTheFile) {
    // A valid record that the cases below spoil in one place each, so a refusal can be traced to
    // that single change.
    const std::string player = R"({"type": "PlayerData", "skillsList": [], "skinList": null,
        "currentSkin": {"skinName": "Skin_00", "isEnable": true, "textureIndex": 0}})";
    // Changes the first match in a copy and leaves player as it was. The text to replace must
    // occur in it: otherwise find gives npos and replace throws.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string json = player;
        json.replace(json.find(from), from.size(), to);
        return json;
    };
    struct Case {
        std::string json;
        const char* message;
    };
    // The first text is cut off after nine characters, so its error is at column 10. The two large
    // texture indexes lie one step outside the signed 32-bit range, and the loop further down
    // accepts the limits themselves.
    const Case cases[] = {
        {"{\"type\": ", "parse error at line 1, column 10"},
        {R"({"type": "LevelData", "nameScene": "x", "isGameMute": true, "n": 1e400})",
         "number overflow"},
        {"[]", "top level: expected an object"},
        {R"({"type": "Level"})", "type: expected \"LevelData\" or \"PlayerData\""},
        {R"({"type": "LevelData", "nameScene": "x"})", "isGameMute: missing"},
        {R"({"type": "LevelData", "nameScene": 7, "isGameMute": true})",
         "nameScene: expected a string or null"},
        {R"({"type": "LevelData", "nameScene": "x", "isGameMute": 1})",
         "isGameMute: expected true or false"},
        {with("\"skinList\": null", "\"skinList\": null, \"coins\": 3"),
         "coins: not a member of this record"},
        {with("\"skillsList\": []", "\"skillsList\": [{\"id\": 1, \"skillName\": \"a\"}]"),
         "skillsList[0].isEnable: missing"},
        {with("\"textureIndex\": 0", "\"textureIndex\": 2147483648"),
         "currentSkin.textureIndex: expected a whole number"},
        {with("\"textureIndex\": 0", "\"textureIndex\": -2147483649"),
         "currentSkin.textureIndex: expected a whole number"},
        {with("\"textureIndex\": 0", "\"textureIndex\": 1.5"),
         "currentSkin.textureIndex: expected a whole number"},
        {with("\"skinList\": null", "\"skinList\": {}"), "skinList: expected an array or null"},
    };
    const fs::path file = File("player");
    const Bytes original = Vector("player-mixed.bin");
    // A good save is already in place, so each refusal can be checked for leaving its bytes
    // untouched.
    WriteBytes(file, original);
    for (const Case& c : cases) {
        CommandRun r = Save({"put", file.string()}, c.json);
        EXPECT_EQ(r.status, 3) << c.json;
        EXPECT_NE(r.err.find(file.string() + ": standard input: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(ReadBytes(file), original) << c.json;
    }
    // The unchanged form and the limits are accepted, so each case fails for its own fault.
    for (const std::string& json :
         {player, with("\"textureIndex\": 0", "\"textureIndex\": 2147483647"),
          with("\"textureIndex\": 0", "\"textureIndex\": -2147483648")}) {
        CommandRun r = Save({"put", file.string()}, json);
        EXPECT_EQ(r.status, 0) << r.err;
    }
    // The accepted runs did replace the file, so the comparisons in the loop above were able to
    // notice a write.
    EXPECT_NE(ReadBytes(file), original);
}

TEST_F(SaveCommandTest, UsageErrorsExitWithTwo) {
    // In turn: no verb, each verb without a file, an empty file name, an unknown verb and one
    // argument too many.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"show"}, {"put"}, {"show", ""}, {"list", "x"}, {"show", "a", "b"}}) {
        CommandRun r = Save(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage: zapper save show FILE"), std::string::npos);
    }
}

}  // namespace
}  // namespace zapper

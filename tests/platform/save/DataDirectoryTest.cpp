/*
 * Checks which folder DataDirectory() settles on when a path override and three environment
 * variables compete, and that the folder exists afterwards. The override and the environment are
 * state of the whole process, so the fixture records the variables before a test and puts them
 * back after it. The single test walks a table of settings, applying all four before each call.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/save/DataDirectory.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace zapper {
namespace {

namespace fs = std::filesystem;

// Sets the three variables the choice depends on for the test's lifetime.
class DataDirectoryTest : public ::testing::Test {
  protected:
    // The order matters: saved_ uses the same indices.
    static constexpr const char* kNames[] = {"HOME", "XDG_DATA_HOME", "ZAPPER_DATA_DIR"};

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const char* v = std::getenv(kNames[i]);
            // The text is copied because a later setenv() may invalidate the pointer getenv()
            // returned. nullopt records a variable that was unset, so TearDown() unsets it again.
            saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
        }
    }
    void TearDown() override {
        SetDataDirectory({});
        for (int i = 0; i < 3; ++i) Set(kNames[i], saved_[i]);
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    testing::TempFolder temp_;
    std::optional<std::string> saved_[3];
};

TEST_F(DataDirectoryTest, ChoosesInOrderAndCreatesTheFolder) {
    const fs::path t = temp_.path();
    struct Case {
        const char* name;
        std::optional<std::string> override, zapper, xdg, home;
        fs::path expected;
    };
    // Rows drop the winner of the row before while lower choices stay set, which shows the
    // precedence. ZAPPER_DATA_DIR is used as it stands, whereas XDG_DATA_HOME gets "zapper"
    // appended.
    const Case cases[] = {
        {"--data-dir wins", (t / "flag").string(), (t / "env").string(), (t / "xdg").string(),
         (t / "home").string(), t / "flag"},
        {"then ZAPPER_DATA_DIR",
         {},
         (t / "env").string(),
         (t / "xdg").string(),
         (t / "home").string(),
         t / "env"},
        {"then XDG_DATA_HOME",
         {},
         {},
         (t / "xdg").string(),
         (t / "home").string(),
         t / "xdg" / "zapper"},
        {"a relative XDG_DATA_HOME is ignored",
         {},
         {},
         "relative/xdg",
         (t / "home").string(),
         t / "home" / ".local" / "share" / "zapper"},
        {"empty variables are ignored",
         {},
         "",
         "",
         (t / "home").string(),
         t / "home" / ".local" / "share" / "zapper"},
        {"else the home folder",
         {},
         {},
         {},
         (t / "home").string(),
         t / "home" / ".local" / "share" / "zapper"},
    };
    for (const Case& c : cases) {
        // An empty path withdraws the override left by the previous case.
        SetDataDirectory(c.override ? fs::path(*c.override) : fs::path());
        Set("ZAPPER_DATA_DIR", c.zapper);
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(DataDirectory(), c.expected) << c.name;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.name;
    }
}

}  // namespace
}  // namespace zapper

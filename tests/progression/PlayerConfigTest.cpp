// The player configuration through real player saves and the shipped game
// manager template: default tables, the offer queue, unlocks and pass-overs,
// skins and the remote's texture, and the "Skill" buttons' unlock states.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/PlayerConfig.h"
#include "core/SystemControll.h"
#include "platform/render/MeshRenderer.h"
#include "powers/Button.h"
#include "tests/core/flow/FlowWorld.h"
#include "tests/progression/ProgressionFixtures.h"

namespace zapper::testing {
namespace {

using ::testing::HasSubstr;
using Lines = std::vector<std::string>;

// Runs the player configuration from a save file to its visible results. A test writes a save or
// edits the manager template first, then Start loads a small level scene, and the assertions read
// the power table, the offer queue, the skins, the remote's texture and the log. The static
// PlayerConfig::intance links these steps, so the Config helpers depend on a finished Start. This
// scene holds one object with an EventController; tests that need buttons append them to its
// objects list.
Json BareScene() {
    return {{"objects", {{{"name", "Hub"}, {"components", {{{"type", "EventController"}}}}}}}};
}

class PlayerConfigTest : public FlowTest {
  protected:
    // Starts in a level scene, so the level restore does nothing but ask for
    // the start panel; the player restore runs in the first frame.
    void Start(Json scene = BareScene()) {
        // The scene has to be registered under the name that StartIn then asks for.
        world.content().AddScene("Level 1", std::move(scene));
        StartIn("Level 1");
        ASSERT_TRUE(PlayerConfig::intance);
    }
    // Dereferences the static pointer, so Start has to come first. It looks the pointer up again
    // on each call, which lets a test that loads a second world reach that world's configuration
    // through the same helper.
    PlayerConfig& Config() { return *PlayerConfig::intance; }

    // Every message from the first "Load Skill" on, at any level.
    Lines PlayerLines() const {
        // The flag stays set once the first "Load Skill" is met. Messages from the earlier startup
        // are dropped, and what follows is kept whatever its text, so an unexpected extra line
        // fails the comparison.
        Lines out;
        bool on = false;
        for (const LogEntry& e : log.Entries()) {
            on = on || e.message == "Load Skill";
            if (on) out.push_back(e.message);
        }
        return out;
    }
    // Messages logged since `from` entries had been written.
    Lines LinesSince(size_t from) const {
        // The entry count taken before an action is also the index of the first entry logged after
        // it, so callers pass log.Entries().size() as it stood before the call.
        Lines out;
        for (size_t i = from; i < log.Entries().size(); ++i)
            out.push_back(log.Entries()[i].message);
        return out;
    }
    std::vector<int> QueueIds() {
        // Front of the queue first: element 0 is the power on offer, and a power that was passed
        // over shows up at the end.
        std::vector<int> ids;
        for (const PowerButton& p : Config().PowerQueue()) ids.push_back(p.id);
        return ids;
    }
    std::vector<int> OpenIds() {
        // Follows the table's order, not the order of unlocking: opening 3 and later 2 still reads
        // {0, 1, 2, 3}.
        std::vector<int> ids;
        for (const PowerButton& p : Config().skillsList)
            if (p.isEnable) ids.push_back(p.id);
        return ids;
    }
    std::string RemoteTexture() {
        // A missing material and a missing texture give different texts instead of a null
        // dereference, so a failed comparison shows which of the two is absent.
        const MaterialRef& m = Config().remoteMat;
        if (!m) return "(no material)";
        return m->mainTexture ? m->mainTexture->name : "(no texture)";
    }
    std::string Missing() const {
        // The expected text is built from the current player path. On a first start it appears
        // twice, once after "Load Skill" and once after "Load Skin".
        return "Save file not found in " + SystemControll::PlayerPath().string();
    }
};

// First start: the default tables, with isTesting off and on.
class FirstStartTest : public PlayerConfigTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstStartTest, UsesTheDefaultTables) {
    const bool testing = GetParam();
    // The flag is changed in a copy of the shipped template, which is registered before Start so
    // that the manager is created from the edited copy.
    Json manager = ShippedGameManagerTemplate();
    ComponentIn(manager, "PlayerConfig")["isTesting"] = testing;
    world.content().AddTemplate("GameManager", manager);
    Start();

    // With isTesting on, the four powers start open, so nothing is queued and GetNextPowerID
    // answers -1. With it off, the four ids are logged in queue order. The last number before
    // "Load Skin" agrees with TotalPowerEnable: 4 or 0.
    if (testing) {
        EXPECT_EQ(PlayerLines(), (Lines{"Load Skill", Missing(), "4", "Load Skin", Missing()}));
        EXPECT_TRUE(QueueIds().empty());
        EXPECT_EQ(Config().GetNextPowerID(), -1);
    } else {
        EXPECT_EQ(PlayerLines(), (Lines{"Load Skill", Missing(), "0", "1", "2", "3", "0",
                                        "Load Skin", Missing()}));
        EXPECT_EQ(QueueIds(), (std::vector<int>{0, 1, 2, 3}));
    }
    EXPECT_EQ(Config().skillsList, Powers(testing, testing, testing, testing));
    // Zero in both runs, for different reasons: with isTesting off, power 0 heads the queue; with
    // it on, the queue is empty and the current id is 0 as well. QueueIds above is what tells the
    // two apart.
    EXPECT_EQ(Config().idSkillCurrent, 0);
    EXPECT_EQ(Config().TotalPowerEnable(), testing ? 4 : 0);
    // The first skin is open in both runs, because the player starts out wearing it; isTesting
    // decides the other three.
    EXPECT_EQ(Config().skinList, Skins(true, testing, testing, testing));
    EXPECT_EQ(Config().currentSkin, Skin("Skin_00", true, 0));
    ASSERT_TRUE(Config().defaultTexture);
    // Compares pointers, so the material has to hold the very texture kept as the default, not
    // another one with the same name.
    EXPECT_EQ(Config().remoteMat->mainTexture, Config().defaultTexture);
    EXPECT_EQ(RemoteTexture(), "RemoteSkin_00");
}

INSTANTIATE_TEST_SUITE_P(Testing, FirstStartTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Testing" : "Release"; });

TEST_F(PlayerConfigTest, RestoresTheSaveAndWearsItsSkin) {
    // Powers 0 and 1 are open, which leaves 2 and 3 to be queued. Skin 2 is both open and worn, so
    // the restored texture differs from the first-start one and a skipped restore would show.
    SystemControll::SavePlayer(PlayerData(Powers(true, true, false, false),
                                          Skins(true, false, true, false), {"Skin_02", true, 2}));
    Start();

    // The queued ids come first, then one name and state per power, then the same for the skins,
    // and last the worn skin. Unlike a first start, no count of open powers follows the ids.
    EXPECT_EQ(PlayerLines(),
              (Lines{"Load Skill", "2", "3", "Skill_01-True", "Skill_02-True", "Skill_03-False",
                     "Skill_04-False", "Load Skin", "Skin_00-True", "Skin_01-False", "Skin_02-True",
                     "Skin_03-False", "Skin using: Skin_02"}));
    EXPECT_EQ(QueueIds(), (std::vector<int>{2, 3}));
    EXPECT_EQ(Config().idSkillCurrent, 2);
    EXPECT_EQ(Config().TotalPowerEnable(), 2);
    EXPECT_EQ(Config().skinList, Skins(true, false, true, false));
    EXPECT_EQ(Config().currentSkin, Skin("Skin_02", true, 2));
    EXPECT_EQ(RemoteTexture(), "RemoteSkin_02");
    // The shared material the remote's body names.
    EXPECT_EQ(Config().remoteMat, Assets::Current().Find<Material>("RemoteSkin"));
}

// Offering, passing over and unlocking, from a save with powers 0 and 1 open.
TEST_F(PlayerConfigTest, OffersLockedPowersInQueueOrder) {
    SystemControll::SavePlayer(PlayerData(Powers(true, true, false, false),
                                          Skins(true, false, false, false), {"Skin_00", true, 0}));
    Start();
    // One action and the state expected after it. The actions are lambdas without captures, which
    // is what lets them convert to a plain function pointer.
    struct Step {
        const char* what;
        void (*act)(PlayerConfig&);
        std::vector<int> queue;
        int current;
        std::vector<int> open;
        Lines logged;
    };
    // The steps build on one another, so their order matters. The queue starts as {2, 3}; passing
    // over moves the front to the back, giving {3, 2}, and unlocking takes the front away, giving
    // {2}. A queue of one is unchanged by passing over. Once it is empty, the current id falls
    // back to 0. The number an unlock logs matches how many powers are still queued: "1", then
    // "0".
    const Step steps[] = {
        {"pass over 2", [](PlayerConfig& p) { p.GetNextPowerToUnlock(); }, {3, 2}, 3, {0, 1}, {}},
        {"unlock 3", [](PlayerConfig& p) { p.UnlockNewSkill(); }, {2}, 2, {0, 1, 3}, {"1"}},
        {"pass over alone",
         [](PlayerConfig& p) { p.GetNextPowerToUnlock(); },
         {2},
         2,
         {0, 1, 3},
         {}},
        {"unlock 2", [](PlayerConfig& p) { p.UnlockNewSkill(); }, {}, 0, {0, 1, 2, 3}, {"0"}},
        {"unlock with none left",
         [](PlayerConfig& p) { p.UnlockNewSkill(); },
         {},
         0,
         {0, 1, 2, 3},
         {"PlayerConfig: every power is unlocked already; nothing to unlock"}},
        {"pass over none",
         [](PlayerConfig& p) { p.GetNextPowerToUnlock(); },
         {},
         0,
         {0, 1, 2, 3},
         {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Taken before the action, so that the step is compared with its own messages and not with
        // those of earlier steps.
        size_t before = log.Entries().size();
        s.act(Config());
        EXPECT_EQ(QueueIds(), s.queue);
        EXPECT_EQ(Config().idSkillCurrent, s.current);
        EXPECT_EQ(OpenIds(), s.open);
        EXPECT_EQ(LinesSince(before), s.logged);
    }
}

TEST_F(PlayerConfigTest, GetNextPowerIdLogsTheQueueFrontToBack) {
    Start();
    // Turns {0, 1, 2, 3} into {1, 2, 3, 0}. The front is then no longer 0, so the returned 1 and
    // the logged order both prove that the queue is read, not the table.
    Config().GetNextPowerToUnlock();
    size_t before = log.Entries().size();
    EXPECT_EQ(Config().GetNextPowerID(), 1);
    EXPECT_EQ(LinesSince(before), (Lines{"1", "2", "3", "0"}));
}

TEST_F(PlayerConfigTest, UnlockNewSkinOpensItWithoutWearingIt) {
    Start();
    Config().UnlockNewSkin(2);
    EXPECT_EQ(Config().skinList, Skins(true, false, true, false));
    EXPECT_EQ(Config().currentSkin, Skin("Skin_00", true, 0));
    EXPECT_EQ(RemoteTexture(), "RemoteSkin_00");
    // The indexes just outside the table of four on either side. Each has to leave the table as it
    // was and log exactly one message naming the index.
    for (int outside : {-1, 4}) {
        size_t before = log.Entries().size();
        Config().UnlockNewSkin(outside);
        EXPECT_EQ(Config().skinList, Skins(true, false, true, false));
        // A fatal check, because the next line reads element 0.
        ASSERT_EQ(LinesSince(before).size(), 1u);
        EXPECT_THAT(LinesSince(before)[0], HasSubstr("no skin " + std::to_string(outside)));
    }
}

// An earned power and a chosen skin reach the save at once: the app may end
// before the next Play.
TEST_F(PlayerConfigTest, AnUnlockAndASelectionAreSavedAtOnce) {
    Start();
    Config().UnlockNewSkill();  // power 0
    // Read straight after the unlock, with no frame and no Flush in between, which is what "at
    // once" demands.
    std::optional<PlayerData> saved = SystemControll::LoadPlayer();
    // Two optionals are checked: there may be no save, and a save may carry no power table. Both
    // need a value before the table is dereferenced below.
    ASSERT_TRUE(saved && saved->skillsList);
    EXPECT_EQ(*saved->skillsList, Powers(true, false, false, false));

    // The entry is opened before it is copied into currentSkin, so the copy carries isEnable true,
    // as the saved skin is expected to.
    Config().skinList[2].isEnable = true;
    Config().currentSkin = Config().skinList[2];  // as the shop selects it
    Config().SaveSelectedSkin();
    saved = SystemControll::LoadPlayer();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->currentSkin, Skin("Skin_02", true, 2));
}

TEST_F(PlayerConfigTest, ProgressSavedInOneRunIsRestoredInTheNext) {
    Start();
    Config().UnlockNewSkill();  // power 0
    Config().UnlockNewSkin(3);
    Config().currentSkin = Config().skinList[3];  // as the shop selects it
    Config().SaveSkins();
    // LoadPlayer returns an optional, and an empty one is unequal to any PlayerData, so a missing
    // save fails here without a separate check.
    EXPECT_EQ(SystemControll::LoadPlayer(),
              PlayerData(Powers(true, false, false, false), Skins(true, false, false, true),
                         {"Skin_03", true, 3}));

    // A second world stands in for the next run. What it knows of the first run's progress has to
    // come from the save, so the statics are reset before its scene loads.
    World next(ZAPPER_CONTENT_DIR);
    ResetFlowStatics();
    next.content().AddScene("Level 1", BareScene());
    ASSERT_TRUE(next.LoadFirstScene("Level 1", &Bootstrapper::Execute));
    // The player restore runs in the first frame, so the configuration is not yet worth checking
    // before this.
    next.Frame(1.0 / 60.0);
    ASSERT_TRUE(PlayerConfig::intance);
    // Power 0 was unlocked in the first run, so the queue starts at 1 and the current id follows
    // its front.
    EXPECT_EQ(QueueIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Config().idSkillCurrent, 1);
    EXPECT_EQ(Config().currentSkin, Skin("Skin_03", true, 3));
    EXPECT_EQ(RemoteTexture(), "RemoteSkin_03");
}

// The "Skill" buttons take their power's state and look; the others keep theirs.
TEST_F(PlayerConfigTest, GetEnableSkillsSetsEachSkillButtonByName) {
    // Builds a button object with a chosen starting state and shader. The tag is added only on
    // request, so that an untagged button can serve as a control.
    auto button = [](const char* name, bool tagged, bool isEnable, const char* shader) {
        Json o = {{"name", name},
                  {"components",
                   {{{"type", "MeshRenderer"}, {"material", {{"shader", shader}}}},
                    {{"type", "Button"}, {"isEnable", isEnable}}}}};
        if (tagged) o["tag"] = "Skill";
        return o;
    };
    // The starting states are picked so that a change can be seen. Skill_01 starts locked though
    // its power is open, Skill_03 starts open though its power is locked, and Skill_02 is already
    // right. Skill_09 pairs an open state with the "Standard" shader, a mix that neither outcome
    // produces, so a write to either would show.
    Json scene = BareScene();
    scene["objects"].push_back(button("Skill_01", true, false, "Standard"));
    scene["objects"].push_back(button("Skill_02", true, true, "Unlit/Texture"));
    scene["objects"].push_back(button("Skill_03", true, true, "Unlit/Texture"));
    scene["objects"].push_back(button("Skill_04", false, true, "Unlit/Texture"));
    scene["objects"].push_back(button("Skill_09", true, true, "Standard"));
    SystemControll::SavePlayer(PlayerData(Powers(true, true, false, false),
                                          Skins(true, false, false, false), {"Skin_00", true, 0}));
    Start(scene);

    Config().GetEnableSkills();

    struct Expect {
        const char* name;
        bool isEnable;
        const char* shader;
    };
    for (const Expect& e :
         {Expect{"Skill_01", true, "Unlit/Texture"}, Expect{"Skill_02", true, "Unlit/Texture"},
          Expect{"Skill_03", false, "Standard"},
          Expect{"Skill_04", true, "Unlit/Texture"},  // not tagged "Skill"
          Expect{"Skill_09", true, "Standard"}}) {    // no such power
        SCOPED_TRACE(e.name);
        GameObject* object = world.FindByName(e.name);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetComponent<Button>()->isEnable, e.isEnable);
        const Shader* shader = object->GetComponent<MeshRenderer>()->material().shader;
        ASSERT_TRUE(shader);
        EXPECT_EQ(shader->name(), e.shader);
    }
}

// Saves this game never writes, and a template without the remote's material.
struct BadCase {
    const char* name;
    // Empty means that no save file is written at all, which differs from a save whose tables are
    // null.
    std::optional<PlayerData> save;
    bool withoutMaterial;
    // A part of the one error expected, not the whole message.
    const char* error;
    std::vector<int> queue;
    std::vector<Skin> skins;
    Skin worn;
    // Not compared when withoutMaterial is set, since there is then no material to read a texture
    // from.
    const char* texture;
};

// GoogleTest finds this through the type's namespace and prints the case's name in place of its
// raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadPlayerSaveTest : public PlayerConfigTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadPlayerSaveTest, IsReportedAndPlayGoesOn) {
    const BadCase& c = GetParam();
    if (c.save) SystemControll::SavePlayer(*c.save);
    if (c.withoutMaterial) {
        Json manager = ShippedGameManagerTemplate();
        ComponentIn(manager, "PlayerConfig")["remoteMat"] = nullptr;
        world.content().AddTemplate("GameManager", manager);
    }
    Start();

    // The case that writes no save also logs the missing-file message. It is filtered out, so that
    // in each case exactly one error is left.
    Lines errors;
    for (const std::string& m : Messages(LogLevel::Error))
        if (m != Missing()) errors.push_back(m);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], HasSubstr(c.error));
    // An error caused by a save has to name the file it came from; the missing material has no
    // save to blame.
    if (c.save) {
        EXPECT_THAT(errors[0], HasSubstr(SystemControll::PlayerPath().string()));
    }
    EXPECT_EQ(QueueIds(), c.queue);
    EXPECT_EQ(Config().skinList, c.skins);
    EXPECT_EQ(Config().currentSkin, c.worn);
    if (!c.withoutMaterial) {
        EXPECT_EQ(RemoteTexture(), c.texture);
    }
}

// The damage stays confined to the part that is wrong. A null power table gives four locked
// powers, while the skins still come from the save. A null skin table resets the skins and the
// worn skin to the defaults but keeps the powers: 1 and 3 open, so {0, 2} is queued. A
// textureIndex of 9 or -1 stays in currentSkin as saved, while the remote keeps "RemoteSkin_00".
INSTANTIATE_TEST_SUITE_P(
    Saves, BadPlayerSaveTest,
    ::testing::Values(
        BadCase{"NullPowerTable",
                PlayerData(std::nullopt, Skins(true, true, false, false), {"Skin_01", true, 1}),
                false,
                "skillsList is null",
                {0, 1, 2, 3},
                Skins(true, true, false, false),
                Skin("Skin_01", true, 1),
                "RemoteSkin_01"},
        BadCase{"NullSkinTable",
                PlayerData(Powers(false, true, false, true), std::nullopt, {"Skin_01", true, 1}),
                false,
                "skinList is null",
                {0, 2},
                Skins(true, false, false, false),
                Skin("Skin_00", true, 0),
                "RemoteSkin_00"},
        BadCase{"TextureIndexPastTheList",
                PlayerData(Powers(false, false, false, false), Skins(true, false, false, false),
                           {"Skin_09", true, 9}),
                false,
                "textureIndex 9",
                {0, 1, 2, 3},
                Skins(true, false, false, false),
                Skin("Skin_09", true, 9),
                "RemoteSkin_00"},
        BadCase{"NegativeTextureIndex",
                PlayerData(Powers(false, false, false, false), Skins(true, false, false, false),
                           {"Skin_00", true, -1}),
                false,
                "textureIndex -1",
                {0, 1, 2, 3},
                Skins(true, false, false, false),
                Skin("Skin_00", true, -1),
                "RemoteSkin_00"},
        BadCase{"NoRemoteMaterial",
                std::nullopt,
                true,
                "remoteMat is not set",
                {0, 1, 2, 3},
                Skins(true, false, false, false),
                Skin("Skin_00", true, 0),
                ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zapper::testing

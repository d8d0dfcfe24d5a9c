// The tap shape every power shares: the press budget, taps with nothing
// aimed, locked powers, the feedback with vibration on and off, and the
// locked and unlocked looks.
#include "PowersFixture.h"
#include "platform/render/MeshRenderer.h"
#include "powers/BlackHoleButton.h"
#include "powers/ChangeStatusButton.h"
#include "powers/DownScaleButton.h"
#include "powers/LaserButton.h"
#include "powers/MuteButton.h"
#include "powers/OnOffButton.h"
#include "powers/UpScaleButton.h"
#include "powers/WindPushButton.h"
#include "powers/WombixButton.h"

namespace zapper::testing {
namespace {

const char* const kAllButtons[] = {"Skill_01",  "Skill_02",     "Skill_03", "Skill_04", "UpScale",
                                   "DownScale", "ChangeStatus", "OnOff",    "Mute"};

using ButtonTest = PowersTest;

TEST_F(ButtonTest, TheRemoteHoldsTheNinePowersUnderTheirNames) {
    EXPECT_NE(dynamic_cast<LaserButton*>(&Get<Button>("Skill_01")), nullptr);
    EXPECT_NE(dynamic_cast<WindPushButton*>(&Get<Button>("Skill_02")), nullptr);
    EXPECT_NE(dynamic_cast<BlackHoleButton*>(&Get<Button>("Skill_03")), nullptr);
    EXPECT_NE(dynamic_cast<WombixButton*>(&Get<Button>("Skill_04")), nullptr);
    EXPECT_NE(dynamic_cast<UpScaleButton*>(&Get<Button>("UpScale")), nullptr);
    EXPECT_NE(dynamic_cast<DownScaleButton*>(&Get<Button>("DownScale")), nullptr);
    EXPECT_NE(dynamic_cast<ChangeStatusButton*>(&Get<Button>("ChangeStatus")), nullptr);
    EXPECT_NE(dynamic_cast<OnOffButton*>(&Get<Button>("OnOff")), nullptr);
    EXPECT_NE(dynamic_cast<MuteButton*>(&Get<Button>("Mute")), nullptr);
    auto* ani = remote->GetComponent<Animation>();
    for (const char* name : kAllButtons) {
        Button& b = Get<Button>(name);
        EXPECT_EQ(b.CompareTag("Skill"), std::string(name).rfind("Skill_", 0) == 0) << name;
        EXPECT_NE(ani->state(name), nullptr) << "no clip for " << name;
        EXPECT_NE(b.GetComponent<MeshCollider>(), nullptr) << name;
    }
    EXPECT_EQ(RemoteBehavior::intance->buttons.size(), 9u);
}

// Three presses, then the fourth tap does nothing at all.
TEST_F(ButtonTest, ABudgetOfThreeFiresThreeTimesAndIgnoresTheFourthTap) {
    auto& mute = Get<MuteButton>("Mute");
    mute.numCanPress = 3;
    mute.isVibratAble = true;
    GameObject& robot = Robot("TvNormal", {0, 1, -10});
    Aim(robot);
    for (int press = 1; press <= 3; ++press) {
        Tap(mute);
        EXPECT_EQ(mute.numCanPress, 3 - press);
        EXPECT_TRUE(PlayedSound("Mute")) << "press " << press;
        EXPECT_EQ(Vibrations(), 1);
        EXPECT_EQ(mute.nameBtn, "Mute");
    }
    remote->GetComponent<Animation>()->Stop();
    Tap(mute);
    EXPECT_EQ(mute.numCanPress, 0);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(Vibrations(), 0);
    EXPECT_FALSE(ClipPlaying("Mute"));
}

// With the beam idle no power spends a press or gives feedback, except the
// on/off button, which always vibrates and plays its clip.
// A tap with nothing aimed spends nothing and answers with the "no target"
// cue: its sound, one vibration and the key flashing red for a moment. Only
// the switch plays its press clip as well.
TEST_F(ButtonTest, ATapWithNothingAimedSpendsNothingAndGivesTheNoTargetCue) {
    GameObject& robot = Robot("TvNormal", {0, 1, -10});
    AimAtNothing();
    for (const char* name : kAllButtons) {
        Button& b = Get<Button>(name);
        b.numCanPress = 1;
        b.isEnable = true;
        b.isVibratAble = true;
        remote->GetComponent<Animation>()->Stop();
        Material& look = b.GetComponent<MeshRenderer>()->material();
        const Color own = look.color;
        Tap(b);
        const bool isSwitch = std::string(name) == "OnOff";
        EXPECT_EQ(b.numCanPress, 1) << name;
        EXPECT_EQ(Vibrations(), 1) << name;
        EXPECT_EQ(ClipPlaying(name), isSwitch) << name;
        EXPECT_EQ(Played(), std::vector<std::string>{"NoTarget"}) << name;
        EXPECT_NE(look.color, own) << name << " does not flash";
        Tap(b);  // a second tap while it flashes does not keep the red
        world.RunFrames(15);
        EXPECT_EQ(look.color, own) << name << " stays flashed";
    }
    world.RunFrames(30);
    EXPECT_EQ(world.FindAllWithTag("Enemy").size(), 1u);
    EXPECT_EQ(robot.transform().localScale(), Vector3::one());
}

// A locked unlockable power spends the press and does nothing else.
TEST_F(ButtonTest, ALockedUnlockablePowerSpendsThePressAndNothingElse) {
    for (const char* name : {"Skill_01", "Skill_02", "Skill_03", "Skill_04"}) {
        GameObject& robot = Robot("TvNormal", {0, 1, -10});
        Aim(robot);
        Button& b = Get<Button>(name);
        b.numCanPress = 2;
        b.isEnable = false;
        b.isVibratAble = true;
        remote->GetComponent<Animation>()->Stop();
        const size_t objects = world.ObjectCount();
        Tap(b);
        EXPECT_EQ(b.numCanPress, 1) << name;
        EXPECT_EQ(Vibrations(), 0) << name;
        EXPECT_FALSE(ClipPlaying(name)) << name;
        EXPECT_TRUE(Played().empty()) << name;
        world.RunFrames(30);
        EXPECT_EQ(world.ObjectCount(), objects) << name << " spawned or removed something";
        world.Destroy(robot);
        world.RunFrames(1);
    }
}

// The base OnTap: vibration only when the button allows it, the clip always.
TEST_F(ButtonTest, VibrationFollowsTheSettingCopiedAtPlayWhileTheClipAlwaysPlays) {
    auto& grow = Get<UpScaleButton>("UpScale");
    grow.numCanPress = 5;
    GameObject& robot = Robot("TvNormal", {0, 1, -10});
    Aim(robot);

    // Never switched: Play turns vibration off on every button.
    for (const char* name : kAllButtons) Get<Button>(name).isVibratAble = true;
    VibrationInput::EnableVibratInButton();
    for (const char* name : kAllButtons) EXPECT_FALSE(Get<Button>(name).isVibratAble) << name;
    Tap(grow);
    EXPECT_EQ(Vibrations(), 0);
    EXPECT_TRUE(ClipPlaying("UpScale"));

    // Switched on after Play: nothing changes until the next Play.
    GameObject& settings = world.CreateObject("Settings");
    settings.AddComponent<VibrationInput>().SetVibrat(true);
    EXPECT_TRUE(VibrationInput::isVibrat);
    Tap(grow);
    EXPECT_EQ(Vibrations(), 0);
    VibrationInput::EnableVibratInButton();
    for (const char* name : kAllButtons) EXPECT_TRUE(Get<Button>(name).isVibratAble) << name;
    Tap(grow);
    EXPECT_EQ(Vibrations(), 1);

    settings.GetComponent<VibrationInput>()->SetVibrat(false);
    VibrationInput::EnableVibratInButton();
    remote->GetComponent<Animation>()->Stop();
    Tap(grow);
    EXPECT_EQ(Vibrations(), 0);
    EXPECT_TRUE(ClipPlaying("UpScale"));
}

TEST_F(ButtonTest, PlayCopiesTheVibrationSettingOnlyToButtonsOnActiveObjects) {
    VibrationInput::isVibrat = true;
    Button& hidden = Get<Button>("Mute");
    hidden.gameObject().SetActive(false);
    VibrationInput::EnableVibratInButton();
    EXPECT_TRUE(Get<Button>("OnOff").isVibratAble);
    EXPECT_FALSE(hidden.isVibratAble);
}

TEST_F(ButtonTest, EnableButtonGivesTheUnlockedOrLockedShaderToThatButtonOnly) {
    Button& laser = Get<Button>("Skill_01");
    Button& wind = Get<Button>("Skill_02");
    // Both buttons start from one shared material.
    auto shared = Material::Create("Shared Button", Shader::Find("Standard"));
    laser.GetComponent<MeshRenderer>()->SetMaterial(shared);
    wind.GetComponent<MeshRenderer>()->SetMaterial(shared);

    struct Case {
        bool isEnable;
        const char* shader;
    } cases[] = {{true, "Unlit/Texture"}, {false, "Standard"}, {true, "Unlit/Texture"}};
    // The padlock on the key shows while the power is locked.
    Transform* lock = laser.transform().Find("Lock");
    ASSERT_NE(lock, nullptr) << "the remote's unlockable keys carry a padlock";
    for (const Case& c : cases) {
        laser.isEnable = c.isEnable;
        laser.EnableButton();
        EXPECT_EQ(ShaderOf(laser), c.shader);
        EXPECT_EQ(lock->gameObject().activeSelf(), !c.isEnable);
    }
    EXPECT_EQ(ShaderOf(wind), "Standard");
    EXPECT_EQ(shared->shader, Shader::Find("Standard"));
}

}  // namespace
}  // namespace zapper::testing

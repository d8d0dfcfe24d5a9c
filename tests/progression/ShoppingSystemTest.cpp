// The skin shop against the player configuration of the shipped game
// manager: entries brought in line with the skin table, selection of open
// and locked entries, an unlock while the shop is open, and indexes that
// name no entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayerConfig.h"
#include "core/SystemControll.h"
#include "progression/ShoppingSystem.h"
#include "progression/SkinButtonUI.h"
#include "tests/core/flow/FlowWorld.h"
#include "tests/progression/ProgressionFixtures.h"

namespace zapper::testing {
namespace {

// A shop of four entries, each with a preview and a lock overlay (its
// second child); entry 0 starts available, as the shop expects.
Json ShopScene() {
    // The same paths fill listOfSkin and UIButtonList, because the SkinButtonUI sits on the entry
    // object itself. One index therefore means the same entry in both lists.
    Json entries = Json::array(), paths = Json::array();
    for (int i = 0; i < 4; ++i) {
        std::string name = "Entry " + std::to_string(i);
        // The order of the children matters: the lock is found as child 1, so "Preview" has to
        // come first.
        entries.push_back({{"name", name},
                           {"components", {{{"type", "SkinButtonUI"}, {"isAviable", i == 0}}}},
                           {"children", {{{"name", "Preview"}}, {{"name", "Lock"}}}}});
        paths.push_back("Shop/" + name);
    }
    // The textures stand in the order of the skin table's textureIndex values, so index 2 is
    // "RemoteSkin_02".
    Json shop = {
        {"name", "Shop"},
        {"children", entries},
        {"components",
         {{{"type", "ShoppingSystem"},
           {"listOfSkin", paths},
           {"UIButtonList", paths},
           {"textures", {"RemoteSkin_00", "RemoteSkin_01", "RemoteSkin_02", "RemoteSkin_03"}}}}}};
    return {
        {"objects", {{{"name", "Hub"}, {"components", {{{"type", "EventController"}}}}}, shop}}};
}

class ShoppingSystemTest : public FlowTest {
  protected:
    // The pointer is static and would outlive the test. Clearing it keeps Start's check from
    // passing on an earlier shop, and lets the test without a shop really run without one.
    ~ShoppingSystemTest() override { ShoppingSystem::intance = nullptr; }
    void Start(const std::vector<Skin>& skins, const Skin& worn = {"Skin_00", true, 0}) {
        // The power table is empty but present. A null one would be reported as an error, which
        // these tests are not about.
        SystemControll::SavePlayer(PlayerData(std::vector<PowerButton>{}, skins, worn));
        world.content().AddScene("Level 1", ShopScene());
        StartIn("Level 1");
        ASSERT_TRUE(ShoppingSystem::intance);
    }
    ShoppingSystem& Shop() { return *ShoppingSystem::intance; }
    PlayerConfig& Player() { return *PlayerConfig::intance; }
    bool Locked(int i) {
        // Reads the overlay's own active flag: shown means locked. It is separate from isAviable
        // below, and the two can disagree.
        return Shop().listOfSkin[size_t(i)]->transform().GetChild(1).gameObject().activeSelf();
    }
    bool Available(int i) { return Shop().UIButtonList[size_t(i)]->isAviable; }
    std::string Worn() {
        const MaterialRef& m = Player().remoteMat;
        return m && m->mainTexture ? m->mainTexture->name : "(none)";
    }
    int OkLines() const {
        // Each comparison adds 0 or 1, so the sum is the number of matching messages.
        int n = 0;
        for (const LogEntry& e : log.Entries())
            n += e.message == "------------------OK-----------------";
        return n;
    }
};

// The skin table written to the save, and the overlay state expected for each entry once the shop
// has started.
struct EntryCase {
    std::vector<Skin> skins;
    std::vector<bool> locked;
};

class ShopEntriesTest : public ShoppingSystemTest,
                        public ::testing::WithParamInterface<EntryCase> {};

TEST_P(ShopEntriesTest, FollowTheSkinTableWhenTheShopStarts) {
    const EntryCase& c = GetParam();
    Start(c.skins);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Locked(i), c.locked[size_t(i)]) << i;
        // Entry 0 is the exception: its overlay stays shown, yet it is available. For the others
        // the two are opposites, so skins {open, locked, open, locked} leave entries 1 and 3
        // locked and unavailable.
        EXPECT_EQ(Available(i), i == 0 || !c.locked[size_t(i)]) << i;
    }
    EXPECT_EQ(OkLines(), 1);
}

// Entry 0's lock is scene data: the shop never touches it.
INSTANTIATE_TEST_SUITE_P(
    SkinTables, ShopEntriesTest,
    ::testing::Values(EntryCase{Skins(true, false, false, false), {true, true, true, true}},
                      EntryCase{Skins(true, false, true, false), {true, true, false, true}},
                      EntryCase{Skins(true, true, true, true), {true, false, false, false}}));

TEST_F(ShoppingSystemTest, SelectingAnOpenSkinWearsAndSavesIt) {
    Start(Skins(true, false, true, false));
    Shop().SelectSkin(2);
    EXPECT_EQ(Worn(), "RemoteSkin_02");
    EXPECT_EQ(Player().currentSkin.skinName, "Skin_02");
    // Selecting replaces the configuration's default texture too, not just the one on the
    // material.
    EXPECT_EQ(Player().defaultTexture->name, "RemoteSkin_02");
    world.Frame(1.0 / 60.0);
    SystemControll::Flush();
    std::optional<PlayerData> saved = SystemControll::LoadPlayer();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->currentSkin.textureIndex, 2);
}

TEST_F(ShoppingSystemTest, ALockedEntryCannotBeSelected) {
    Start(Skins(true, false, true, false));
    // Both entries are locked in the saved table, so neither call may change the texture or the
    // current skin.
    Shop().SelectSkin(1);
    Shop().SelectSkin(3);
    EXPECT_EQ(Worn(), "RemoteSkin_00");
    EXPECT_EQ(Player().currentSkin.skinName, "Skin_00");
    // Closed again after opening: the lock stays hidden, the skin stays off.
    Shop().DisableSkinButton(2);
    // Entry 2 is now unavailable while its overlay is still hidden, so this shows that selection
    // goes by availability and not by what the overlay shows.
    Shop().SelectSkin(2);
    EXPECT_EQ(Worn(), "RemoteSkin_00");
    EXPECT_FALSE(Locked(2));
}

TEST_F(ShoppingSystemTest, ASkinRewardOpensTheEntryAtOnceWithoutWearingIt) {
    Start(Skins(true, false, false, false));
    // The call goes to the player configuration, not to the shop. The overlay, the availability
    // and the skin table all have to follow from it, while the worn texture waits for SelectSkin.
    Player().UnlockNewSkin(3);
    EXPECT_FALSE(Locked(3));
    EXPECT_TRUE(Available(3));
    EXPECT_TRUE(Player().skinList[3].isEnable);
    EXPECT_EQ(Worn(), "RemoteSkin_00");
    Shop().SelectSkin(3);
    EXPECT_EQ(Worn(), "RemoteSkin_03");
}

TEST_F(ShoppingSystemTest, IndexesWithoutAnEntryAreLoggedAndSkipped) {
    Start(Skins(true, true, true, true));
    // One below the first entry, one past the last, and one far outside. Three indexes through
    // three calls make nine calls to be skipped.
    for (int bad : {-1, 4, 1000}) {
        Shop().SelectSkin(bad);
        Shop().EnableSkin(bad);
        Shop().DisableSkinButton(bad);
    }
    EXPECT_EQ(Worn(), "RemoteSkin_00");
    // An entry without a second child, and a texture list shorter than the table.
    Destroy(&Shop().listOfSkin[1]->transform().GetChild(1).gameObject());
    // Leaves textures 0 and 1. Skin 3 is still open in the table, so selecting it gets as far as
    // the missing texture and not just to a lock.
    Shop().textures.resize(2);
    // The frame runs between Destroy and EnableSkin(1), which has to meet entry 1 without its
    // overlay.
    world.Frame(1.0 / 60.0);
    Shop().EnableSkin(1);
    Shop().SelectSkin(3);
    EXPECT_EQ(Worn(), "RemoteSkin_00");
    int skipped = 0;
    for (const LogEntry& e : log.Entries())
        skipped += e.message.find("skipped") != std::string::npos ||
                   e.message.find("nothing is worn") != std::string::npos ||
                   e.message.find("lock is not hidden") != std::string::npos;
    // Nine calls with bad indexes and the two above make eleven; the bound asks for at least ten
    // matching messages. A message that contains several of the phrases counts once.
    EXPECT_GE(skipped, 10);
}

TEST_F(ShoppingSystemTest, ASkinUnlockWithoutAShopOnlyMarksTheTable) {
    SystemControll::SavePlayer(PlayerData(std::vector<PowerButton>{},
                                          Skins(true, false, false, false), {"Skin_00", true, 0}));
    world.content().AddScene(
        "Level 1",
        {{"objects", {{{"name", "Hub"}, {"components", {{{"type", "EventController"}}}}}}}});
    StartIn("Level 1");
    // With no shop in the scene, ShoppingSystem::intance is null, so the unlock has to manage
    // without an entry to open and still mark the skin.
    PlayerConfig::intance->UnlockNewSkin(2);
    EXPECT_TRUE(PlayerConfig::intance->skinList[2].isEnable);
}

}  // namespace
}  // namespace zapper::testing

// The bot's skills: how late and how far off target a skill plays shows in
// the gestures it injects, and a skill plays on what a player sees alone: a
// world whose hidden state lies to it gets the very same gestures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "bot/BotInput.h"
#include "bot/BotSkill.h"
#include "bot/LevelRun.h"
#include "enemies/Enemy.h"
#include "platform/core/Content.h"
#include "platform/core/ContentError.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/save/DataDirectory.h"
#include "player/CameraLook.h"
#include "player/PlayerBehavior.h"
#include "powers/Button.h"
#include "tests/platform/save/SaveTestSupport.h"
#include "tests/support/CurrentWorldInput.h"

namespace zapper {
namespace {

// One gesture, with the frame of the run it was made in.
struct Gesture {
    uint64_t frame = 0;
    bool drag = false;
    Vector2 from, to;
    int frames = 0;
    // Floats are compared exactly, with no tolerance: two logs count as equal only if each gesture
    // has the same frame, kind, endpoints and duration to the last bit. EXPECT_EQ on whole vectors
    // of gestures relies on this.
    bool operator==(const Gesture& o) const {
        return frame == o.frame && drag == o.drag && from.x == o.from.x && from.y == o.from.y &&
               to.x == o.to.x && to.y == o.to.y && frames == o.frames;
    }
};

// Writes every gesture down and hands it on to the real touch input.
class Recorder final : public BotInput {
  public:
    void Drag(Vector2 from, Vector2 to, int frames) override {
        // Read during the run, while the screen is in use, because Play wants it after the run has
        // ended. It stays 0 if the bot never drags.
        width = float(Screen::width());
        log.push_back({frame, true, from, to, frames});
        Real().Drag(from, to, frames);
    }
    void Tap(Vector2 at) override {
        // A tap is stored with both ends at the same point and no duration; the drag flag tells it
        // from a drag.
        log.push_back({frame, false, at, at, 0});
        Real().Tap(at);
    }
    std::vector<Gesture> log;
    // Play's hook advances this before each of the bot's turns, so gestures of the first turn
    // carry frame 1 and those made in one turn share a number.
    uint64_t frame = 0;
    float width = 0;  // the screen's, in pixels: drags are measured in it

  private:
    InjectedInput& Real() { return current_.Get(); }
    testing::CurrentWorldInput current_;
};

struct Played {
    RunResult result;
    std::vector<Gesture> gestures;
    float width = 0;
};

// The seed is fixed, so two plays of the same level and length can differ only through the skill
// or the hook. The hook is called with true before the bot's turn and false after it.
Played Play(int level, const BotSkill& skill, int frames,
            std::function<void(bool)> aroundBot = {}) {
    testing::TempFolder data;
    EXPECT_FALSE(data.path().empty()) << "no temporary folder";
    Recorder input;
    RunSetup setup;
    setup.level = level;
    setup.seed = 3;
    setup.dataDir = data.path();
    setup.input = &input;
    setup.skill = skill;
    setup.stopAfterFrames = frames;
    setup.aroundBot = [&](bool before) {
        // Counted on the "before" call alone; counting both calls would advance the number by two
        // a frame and break the checks on frame gaps.
        if (before) ++input.frame;
        if (aroundBot) aroundBot(before);
    };
    // Braced initialisers are evaluated left to right, so the level is played to its end before
    // the log is copied. The width is only known after that, hence the 0 filled in below.
    Played p{PlayLevel(setup), input.log, 0};
    p.width = input.width;
    // The data directory and the scene source are process-wide settings; they are cleared while
    // the temporary folder still exists, so that the next run doesn't inherit them.
    SetDataDirectory({});
    Content::SetSceneSource({});
    return p;
}

BotSkill Expert() {
    return SkillNamed(DefaultContentRoot(), "expert");
}

// Keeps the order, so element 0 is the run's first drag, the one the trait checks compare.
std::vector<Gesture> Drags(const std::vector<Gesture>& all) {
    std::vector<Gesture> out;
    for (const Gesture& g : all)
        if (g.drag) out.push_back(g);
    return out;
}

TEST(BotSkillTest, ReactionAndAimErrorShowInTheInjectedGestures) {
    // A skill that reacts at once and aims true, and variants of it that
    // differ in one trait only. Level 3: robots straight ahead from the start.
    BotSkill sharp = Expert();
    // Equal ends leave the reaction time no spread: 50 ms is 3 frames at 60 a second.
    sharp.reactionMs[0] = sharp.reactionMs[1] = 50;
    // Speed is in screen widths a second: at 8, even a drag across the whole screen needs only 7.5
    // frames.
    sharp.dragSpeed = 8;
    const Played base = Play(3, sharp, 900);
    const std::vector<Gesture> baseDrags = Drags(base.gestures);
    ASSERT_GE(baseDrags.size(), 1u);
    const Gesture& first = baseDrags[0];
    const float w = base.width;
    const float firstLength = std::hypot(first.to.x - first.from.x, first.to.y - first.from.y);
    // The cases below compare lengths and directions with this drag, which would mean little if it
    // were close to zero.
    ASSERT_GT(firstLength, 0.05f * w) << "the first drag should turn the view some way";

    struct Case {
        const char* trait;
        std::function<void(BotSkill&)> change;
        std::function<void(const std::vector<Gesture>&)> check;
    };
    const std::vector<Case> cases = {
        {"a slow reaction leaves at least its time after each drag",
         [](BotSkill& s) { s.reactionMs[0] = s.reactionMs[1] = 700; },
         [&](const std::vector<Gesture>& g) {
             ASSERT_GE(g.size(), 2u);
             for (size_t i = 0; i + 1 < g.size(); ++i)
                 if (g[i].drag) {
                     // 700 ms at 60 frames a second is 42 frames, counted from the drag's end. A
                     // drag begun on frame 100 and lasting 6 frames allows the next gesture from
                     // frame 148 on.
                     EXPECT_GE(g[i + 1].frame, g[i].frame + uint64_t(g[i].frames) + 42) << i;
                 }
             // and the sharp one answers far sooner
             EXPECT_LT(base.gestures[1].frame, base.gestures[0].frame + 42);
         }},
        {"aim noise moves the first drag's end, within its spread",
         [](BotSkill& s) { s.aimNoise = 0.1; },
         [&](const std::vector<Gesture>& g) {
             const std::vector<Gesture> d = Drags(g);
             ASSERT_GE(d.size(), 1u);
             // The drags are compared as displacements, so where the finger first touched plays no
             // part.
             const Vector2 a = d[0].to - d[0].from, b = first.to - first.from;
             const float off = std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
             EXPECT_GT(off, 0.0f);
             // The bound holds for each axis by itself: on a screen 1000 pixels wide either may be
             // off by up to 101, the last pixel being slack.
             EXPECT_LE(off, 0.1f * w + 1);
         }},
        {"overshoot lengthens the first drag along its own direction",
         [](BotSkill& s) { s.overshoot = 0.2; },
         [&](const std::vector<Gesture>& g) {
             const std::vector<Gesture> d = Drags(g);
             ASSERT_GE(d.size(), 1u);
             const Vector2 a = d[0].to - d[0].from, b = first.to - first.from;
             const float length = std::hypot(a.x, a.y);
             EXPECT_GT(length, firstLength);
             EXPECT_LE(length, firstLength + 0.2f * w + 1);
             // The cross product is both lengths times the sine of the angle between them, so this
             // bounds the sine at 0.01, a little over half a degree.
             EXPECT_NEAR(a.x * b.y - a.y * b.x, 0.0f, 0.01f * length * firstLength);
         }},
        {"a slow finger takes frames in step with the drag's length",
         [](BotSkill& s) { s.dragSpeed = 0.5; },
         [&](const std::vector<Gesture>& g) {
             const std::vector<Gesture> d = Drags(g);
             ASSERT_GE(d.size(), 1u);
             // Length in screen widths, over widths a second, times 60. A drag of a quarter of the
             // width gives 0.25 / 0.5 * 60 = 30 frames, and 29 to 35 are accepted.
             const float expected = firstLength / w / 0.5f * 60;
             EXPECT_GE(d[0].frames, int(expected) - 1);
             EXPECT_LE(d[0].frames, int(expected) + 5);
             EXPECT_LE(first.frames, 12);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trait);
        // A fresh copy for each case, so that no trait carries over into the next.
        BotSkill s = sharp;
        c.change(s);
        c.check(Play(3, s, 900).gestures);
    }
}

TEST(BotSkillTest, PlaysTheSameWhenTheHiddenStateLies) {
    // While the bot looks, the robots' room numbers, the player's room, the
    // remote's press budgets and the view's angles all lie; the game itself
    // runs on the truth. Level 12 has two rooms, so the walk between them
    // and the second room's robots are in the run.
    struct Saved {
        std::vector<std::pair<Enemy*, int>> rooms;
        std::vector<std::pair<Button*, int>> budgets;
        int playerRoom = 0;
        float yaw = 0, pitch = 0;
    } saved;
    auto lie = [&saved](bool before) {
        World& world = World::Current();
        PlayerBehavior* walker = FindObjectOfType<PlayerBehavior>();
        CameraLook* look = FindObjectOfType<CameraLook>();
        if (before) {
            // Empties the lists first; otherwise entries from earlier frames would pile up and be
            // written back again.
            saved = {};
            for (const char* tag : {"Enemy", "Ally", "Neutral"})
                for (GameObject* o : world.FindAllWithTag(tag))
                    if (Enemy* e = o->GetComponent<Enemy>()) {
                        saved.rooms.emplace_back(e, e->roomId);
                        e->roomId = 97;
                    }
            for (Button* b : FindObjectsOfType<Button>()) {
                saved.budgets.emplace_back(b, b->numCanPress);
                // The size is taken after the entry is added, so the first button shows 0, the
                // second 50, and so on in turn.
                b->numCanPress = saved.budgets.size() % 2 ? 0 : 50;
            }
            if (walker) {
                saved.playerRoom = walker->idRoomIn;
                walker->idRoomIn = 5;
            }
            if (look) {
                saved.yaw = look->yaw;
                saved.pitch = look->pitch;
                look->yaw = 95;
                look->pitch = 25;
            }
            return;
        }
        // Undoes the lies as soon as the bot's turn is over, before the game reads these fields
        // again.
        for (auto [e, room] : saved.rooms) e->roomId = room;
        for (auto [b, presses] : saved.budgets) b->numCanPress = presses;
        if (walker) walker->idRoomIn = saved.playerRoom;
        if (look) {
            look->yaw = saved.yaw;
            look->pitch = saved.pitch;
        }
    };
    const Played truth = Play(12, Expert(), 2400);
    const Played lied = Play(12, Expert(), 2400, lie);
    // Two empty or very short logs would match without proving much, so the honest run must first
    // show real play, including a cleared room.
    ASSERT_GE(truth.gestures.size(), 6u);
    EXPECT_GE(truth.result.roomsCleared, 1) << truth.result.cause;
    EXPECT_EQ(lied.gestures, truth.gestures);
    // The hash also covers the lying itself: a field not put back properly could leave a different
    // world even with equal gestures.
    EXPECT_EQ(lied.result.stateHash, truth.result.stateHash);
}

TEST(BotSkillTest, TheSkillsFileIsReadWithItsFaultsNamed) {
    const std::string root = DefaultContentRoot();
    for (const char* name : {"novice", "casual", "expert"})
        EXPECT_EQ(SkillNamed(root, name).name, name);
    const BotSkill novice = SkillNamed(root, "novice"), expert = SkillNamed(root, "expert");
    // The novice's shortest reaction against the expert's longest: as ranges run upwards, the two
    // cannot overlap.
    EXPECT_GT(novice.reactionMs[0], expert.reactionMs[1]);
    EXPECT_GT(novice.aimNoise, expert.aimNoise);
    try {
        SkillNamed(root, "godlike");
        // Reached only if the call above didn't throw.
        ADD_FAILURE() << "an unknown skill was found";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("no skill named \"godlike\""), std::string::npos)
            << e.what();
    }
    testing::TempFolder dir;
    struct Case {
        const char* text;
        // A part of the expected message, not the whole of it.
        const char* fault;
    };
    const Case cases[] = {
        {"{", "broken JSON"},
        {R"({"skills": {}})", "top level: \"skills\" must be an object"},
        {R"({"skills": {"a": {"aimNoise": 0}}})", "skills.a: \"reactionMs\" is missing"},
        {R"({"skills": {"a": {"reactionMs": [300, 100], "aimNoise": 0, "overshoot": 0,
             "dragSpeed": 1, "tapGapMs": [1, 2], "bossChannel": 1, "missesToGiveUp": 2, "powers": {}}}})",
         "skills.a.reactionMs: must run from 0"},
        {R"({"skills": {"a": {"reactionMs": [1, 2], "aimNoise": 2, "overshoot": 0,
             "dragSpeed": 1, "tapGapMs": [1, 2], "bossChannel": 1, "missesToGiveUp": 2, "powers": {}}}})",
         "skills.a.aimNoise: must lie between"},
        {R"({"skills": {"a": {"reactionMs": [1, 2], "aimNoise": 0, "overshoot": 0,
             "dragSpeed": 1, "tapGapMs": [1, 2], "bossChannel": 1, "missesToGiveUp": 2, "powers": {"laser": 1, "wind": 0,
             "blackhole": 0, "wombix": 0, "grow": 0, "shrink": 0, "channel": 0, "onoff": 0,
             "mute": 0, "lazer": 3}}}})",
         "skills.a.powers.lazer: is not a power's name"},
    };
    for (const Case& c : cases) {
        const std::string file = (dir.path() / "skills.json").string();
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before it is loaded. Each case overwrites the one before.
        std::ofstream(file) << c.text;
        try {
            LoadBotSkills(file);
            ADD_FAILURE() << c.text;
        } catch (const ContentError& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can match only at the very start, so the message
            // must open with the file's path.
            EXPECT_EQ(what.rfind(file + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace zapper

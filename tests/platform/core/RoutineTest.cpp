/*
 * Tests when coroutines started on a component run, resume and end. Waiter's routines write the
 * current frame number into marks, so a test reads both how far a routine got and in which frame.
 * Time moves only when a test runs frames, at 60 a second, which makes the resume frames exact.
 * Code between those calls runs outside any frame, and a wait started there is counted differently
 * from one started in Start.
 */
#include <gtest/gtest.h>

#include "Probes.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace zapper::testing {
namespace {

// Records the frame in which each step of its routine runs.
class Waiter : public Component {
    ZAPPER_COMPONENT(Waiter, Component)
  public:
    std::vector<uint64_t> marks;
    double startSeconds = -1;  // >= 0: Start launches WaitSeconds(startSeconds)
    void Start() override {
        if (startSeconds >= 0) StartCoroutine(WaitSeconds(startSeconds));
    }
    Routine WaitSeconds(double s) {
        marks.push_back(World::Current().clock.frameCount);
        co_await WaitForSeconds(s);
        marks.push_back(World::Current().clock.frameCount);
    }
    // Waits before its first mark, so it leaves nothing behind if stopped before a frame has run.
    Routine EveryFrame(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            marks.push_back(World::Current().clock.frameCount);
        }
    }
};
ZAPPER_DEFINE_COMPONENT(Waiter);

class RoutineTest : public ::testing::Test {
  protected:
    // Must stay declared first: the two references below are initialised from it, in this order.
    World world;
    GameObject& object = world.CreateObject("w");
    Waiter& waiter = object.AddComponent<Waiter>();
};

TEST_F(RoutineTest, BodyRunsAtOnceUpToItsFirstWait) {
    waiter.StartCoroutine(waiter.WaitSeconds(1));
    EXPECT_EQ(waiter.marks, (std::vector<uint64_t>{0}));
    EXPECT_EQ(waiter.RunningRoutineCount(), 1u);
}

TEST_F(RoutineTest, SecondsAreScaledAndCountFromTheEndOfTheStartingFrame) {
    struct Case {
        double seconds;
        float timeScale;
        uint64_t resumeFrame;
    };
    // 60 frames a second. Waiting starts at the end of frame 0.
    for (Case c : {Case{0, 1, 1}, Case{1.0 / 60, 1, 1}, Case{0.5, 1, 30}, Case{0.5, 2, 15},
                   Case{1, 0.5f, 120}}) {
        // Each frame adds its length times the scale: half a second at scale 2 needs 15 frames, a
        // second at scale 0.5 needs 120. A wait of 0 still gives up the rest of frame 0.
        World w;
        auto& o = w.CreateObject("w");
        auto& wt = o.AddComponent<Waiter>();
        w.clock.timeScale = c.timeScale;
        wt.startSeconds = c.seconds;  // started inside frame 0
        // The limit is well above the longest wait, so a routine that never resumes fails the size
        // check instead of hanging the test.
        for (int i = 0; i < 400 && wt.marks.size() < 2; ++i) w.Frame(1.0 / 60);
        ASSERT_EQ(wt.marks.size(), 2u) << c.seconds;
        EXPECT_EQ(wt.marks[1], c.resumeFrame)
            << "seconds " << c.seconds << " scale " << c.timeScale;
    }
}

TEST_F(RoutineTest, AWaitStartedBetweenFramesCountsFromNow) {
    world.RunFrames(5);
    waiter.StartCoroutine(waiter.WaitSeconds(0.5));
    world.RunFrames(29);
    EXPECT_EQ(waiter.marks.size(), 1u);
    world.RunFrames(1);
    // Frames 0 to 4 have run, so frame 5 is the first to count; 30 frames from there end with 34.
    EXPECT_EQ(waiter.marks, (std::vector<uint64_t>{5, 34}));
}

TEST_F(RoutineTest, TimeScaleZeroStallsSecondsButNotFrames) {
    world.clock.timeScale = 0;
    waiter.StartCoroutine(waiter.WaitSeconds(0.1));
    world.RunFrames(100);
    EXPECT_EQ(waiter.marks.size(), 1u);
    waiter.StartCoroutine(waiter.EveryFrame(3));
    world.RunFrames(3);
    EXPECT_EQ(waiter.marks.size(), 4u);
    world.clock.timeScale = 1;
    // A tenth of a second is 6 frames, so 7 leave one to spare. The fifth mark is the stalled wait
    // finishing.
    world.RunFrames(7);
    EXPECT_EQ(waiter.marks.size(), 5u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwner) {
    struct Case {
        const char* what;
        std::function<void(GameObject&, Waiter&)> act;
        bool survives;
    };
    std::vector<Case> cases = {
        {"StopAllCoroutines", [](GameObject&, Waiter& w) { w.StopAllCoroutines(); }, false},
        {"deactivation", [](GameObject& o, Waiter&) { o.SetActive(false); }, false},
        {"destroying the object", [](GameObject& o, Waiter&) { Destroy(&o); }, false},
        {"destroying the component", [](GameObject&, Waiter& w) { Destroy(&w); }, false},
        {"disabling the component", [](GameObject&, Waiter& w) { w.SetEnabled(false); }, true},
    };
    for (auto& c : cases) {
        World w;
        auto& o = w.CreateObject("w");
        auto& wt = o.AddComponent<Waiter>();
        // Two of the cases destroy the component, after which wt dangles; the handle reads null
        // instead.
        Ref<Waiter> ref = &wt;
        wt.StartCoroutine(wt.EveryFrame(100));
        w.RunFrames(2);
        c.act(o, wt);
        w.RunFrames(3);
        size_t live = w.routines().Count();
        EXPECT_EQ(live, c.survives ? 1u : 0u) << c.what;
        if (Waiter* alive = ref.Get()) {
            // Two marks come from before the act; a survivor adds one in each of the three later
            // frames.
            EXPECT_EQ(alive->marks.size(), c.survives ? 5u : 2u) << c.what;
        }
    }
}

TEST_F(RoutineTest, StopAllEndsOnlyThatComponentsRoutines) {
    auto& other = world.CreateObject("o").AddComponent<Waiter>();
    waiter.StartCoroutine(waiter.EveryFrame(10));
    other.StartCoroutine(other.EveryFrame(10));
    waiter.StopAllCoroutines();
    world.RunFrames(2);
    EXPECT_TRUE(waiter.marks.empty());
    EXPECT_EQ(other.marks.size(), 2u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    CapturingLogSink log;
    object.SetActive(false);
    waiter.StartCoroutine(waiter.WaitSeconds(1));
    // WaitSeconds marks before it waits, so an empty list shows that the body was never entered.
    EXPECT_TRUE(waiter.marks.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
}

}  // namespace
}  // namespace zapper::testing

// Injected input: pointer edges, raw axes, touch phases, the first touch
// driving the main pointer.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/PhysicsAndInputModules.h"

namespace zapper::testing {
namespace {

// Queues made-up pointer and touch events on the input module and reads the result back through
// the static Input calls, as game code would. The constructor adds the modules to the world before
// a test body runs, so input() can dereference what GetModule returns. Tests then repeat one
// cycle: queue events, run Frame() so that the due ones are taken in, and check the state. That
// order matters, because a queued event shows nothing until a frame has run, and edges and
// movement hold for a single frame.
class InputTest : public ::testing::Test {
  protected:
    InputTest() { AddPhysicsAndInputModules(world); }
    InputModule& input() { return *world.GetModule<InputModule>(); }
    void Frame() { world.Frame(1.0 / 60); }
    World world;
};

TEST_F(InputTest, ButtonEdgesLastOneFrame) {
    input().QueueMouseDown(0);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "queued events wait for the next frame";
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    input().QueueMouseUp(0);
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, RawAxesArePixelMovementTimesATenth) {
    // This first move only gives the axes a place to measure from; without its own frame the sums
    // below would not start at (100, 200).
    input().QueueMouseMove({100, 200});
    Frame();
    input().QueueMouseMove({130, 180});
    input().QueueMouseMove({150, 170});  // two moves in one frame add up
    Frame();
    // X moves 30 and then 20 pixels, 50 in all, which reads 5.0; Y moves -20 and then -10, which
    // reads -3.0.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f) << "no smoothing";
    EXPECT_EQ(Input::mousePosition(), Vector3(150, 170, 0));
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f) << "movement is per frame";
    // A large movement is not clamped.
    input().QueueMouseMove({5150, 170});
    Frame();
    // From 150 to 5150 is 5000 pixels, and a tenth of that is 500.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 500.0f);
}

TEST_F(InputTest, UnknownAxisLogsOnceAndReadsZero) {
    // Made before the first read, so that the one error, logged on the first of the two reads, is
    // caught.
    CapturingLogSink log;
    EXPECT_EQ(Input::GetAxis("Jump Sideways"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Jump Sideways"), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "Jump Sideways"), 1);
}

TEST_F(InputTest, EventsCanBeQueuedFramesAhead) {
    // The second argument is a delay in frames: with 0 the press would show after the first
    // Frame(), with 2 it shows after the third.
    input().QueueMouseDown(0, 2);
    Frame();
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(input().PendingEventCount(), 0u);
}

TEST_F(InputTest, TouchGoesThroughItsPhases) {
    input().QueueTouchDown(7, {10, 10});
    Frame();
    // GetTouch takes an index into the current touches, not a finger id: finger 7 is found at
    // index 0.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    input().QueueTouchMove(7, {20, 15});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is taken from the touch's last position: (20, 15) less (10, 10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 5));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 15));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    input().QueueTouchUp(7, {20, 15});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1) << "an ended touch is reported for its frame";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    input().QueueTouchDown(8, {1, 1});
    Frame();
    // A cancel needs no position. Like a lifted finger, the touch is reported for one more frame,
    // as Canceled, and then dropped.
    input().QueueTouchCancel(8);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FirstTouchDrivesTheMainPointer) {
    // Parks the pointer far from the finger, so that a jump wrongly counted as movement would read
    // -40 on the X axis instead of 0.
    input().QueueMouseMove({500, 500});
    Frame();
    input().QueueTouchDown(1, {100, 100});
    Frame();
    // The pointer jumps to the finger without counting it as movement.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 100, 0));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
    input().QueueTouchMove(1, {140, 90});
    Frame();
    // Once the finger is down its moves do count: 40 pixels right and 10 down read 4.0 and -1.0.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 4.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -1.0f);
    // A second finger neither presses nor moves the pointer.
    input().QueueTouchDown(2, {900, 900});
    // Down and move arrive in the same frame; if this finger drove the pointer, its 50 pixels
    // would read 5.0.
    input().QueueTouchMove(2, {950, 900});
    Frame();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), Vector3(140, 90, 0));
    // Lifting the first finger releases the button.
    input().QueueTouchUp(1, {140, 90});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The ended touch leaves the list only now, and finger 2 moves from index 1 to index 0.
    // Indexes therefore do not identify a finger across frames; fingerId does.
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, WithoutAModuleInputIsIdle) {
    // No modules are added to this world. The reads must give false, 0 or the zero vector instead
    // of failing.
    World bare;
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), Vector3::zero());
}

}  // namespace
}  // namespace zapper::testing

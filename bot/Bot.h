#pragma once
// A player that plays a level through the touch screen only. Each frame it
// looks at what a player sees (where the robots are and what they look like,
// which robot the beam marks, which of the remote's buttons still work), and
// answers with gestures on its BotInput: a drag to turn the beam onto the
// nearest hostile robot, then a tap on the button of the power that takes
// that robot out (PowerPolicy.h); on a boss level with no hostile robot in
// the room it switches the channel of bystanders, to make allies. It starts the level by tapping
// Play on the canvas and, when asked to go on, taps on through the panels: next level, pass over an
// offered power, retry. It never presses where the canvas would take the press (a drag or a remote
// button under a panel's button).
//
// Its own choices (where a drag starts, how many frames it takes) draw from
// a generator seeded with the run's seed. With its policy off it presses
// Play and then keeps its hands still.
#include <cstdint>
#include <string>
#include <vector>

#include "bot/BotInput.h"
#include "bot/PowerPolicy.h"
#include "levels/LevelRandom.h"
#include "platform/core/Handle.h"

namespace zapper {

class GameObject;
class PlayerBehavior;
class CameraLook;
class RayBehavior;

class Bot {
  public:
    // `goOn`: after a win or a loss, tap on to the next level or the retry.
    Bot(BotInput& input, uint64_t seed, bool policy = true, bool goOn = false);

    // Once per frame while the level scene is up, before the frame runs.
    void Step();

    // Taps made on each power's button (by Power), and the frames in which
    // it wanted a power and had none left.
    const int* taps() const { return taps_; }
    int framesWithoutPower() const { return framesWithoutPower_; }
    // Play has been tapped and the level is under way.
    bool played() const { return played_; }
    // Taps made on the panels' buttons, by the button's canvas path.
    int panelTaps() const { return panelTaps_; }

  private:
    struct Pending {
        Ref<GameObject> robot;
        uint64_t until = 0;
    };

    bool Panels();
    // Taps the centre of a canvas button when a press there would reach it.
    bool TapCanvasButton(const char* path);
    bool Visible(const char* path) const;
    // True when a press at `at` would go to the world, not the canvas.
    bool FreeForTheWorld(Vector2 at) const;
    void Act(PlayerBehavior& walker, CameraLook& look, RayBehavior& beam);
    // The nearest robot of the player's room with that tag, not being worked on.
    GameObject* PickTarget(const PlayerBehavior& walker, const char* tag);
    bool IsPending(const GameObject& robot) const;
    void AimAt(GameObject& robot, CameraLook& look, RayBehavior& beam);
    // `recruit`: the channel switch or nothing, to win the robot over.
    bool TapPower(GameObject& robot, bool bossLevel, bool recruit);

    BotInput& input_;
    levels::LevelRandom rng_;
    bool policy_;
    bool goOn_;
    bool played_ = false;
    int panelTaps_ = 0;
    std::string sceneName_;  // the level being played: a new scene starts over
    uint64_t frame_ = 0;
    int wait_ = 0;    // frames to let pass before looking again
    int playAt_ = 0;  // frame at which to press Play
    Ref<GameObject> aimedAt_;
    int aimTries_ = 0;
    int taps_[kPowerCount] = {};
    int framesWithoutPower_ = 0;
    std::vector<Pending> pending_;
    std::vector<GameObject*> scan_;  // kept between frames: no allocation per look
};

}  // namespace zapper

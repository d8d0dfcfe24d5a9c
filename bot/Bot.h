#pragma once
// A player that plays a level through the touch screen only. It looks at
// what a player sees: the robots on screen and what they look like, the beam
// and whether it marks a robot, the remote's buttons (their locked look and
// the counts they show, its own memory of which taps did nothing) and the
// panels. It answers with gestures on its BotInput, late and off target as
// its skill says (BotSkill.h): a drag that turns the beam from where it points
// on screen onto the nearest hostile robot, then a tap on a power that deals
// with that robot (PowerPolicy.h); on a boss level with no hostile robot in
// sight it switches the channel of bystanders, to make allies, and shrinks
// allies, to speed them up. It starts the level by tapping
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
#include "bot/BotSkill.h"
#include "bot/PowerPolicy.h"
#include "levels/LevelRandom.h"
#include "platform/core/Handle.h"

namespace zapper {

class GameObject;
class PlayerBehavior;
class CameraLook;
class RayBehavior;
class Text3D;

class Bot {
  public:
    // `goOn`: after a win or a loss, tap on to the next level or the retry.
    Bot(BotInput& input, uint64_t seed, BotSkill skill = {}, bool policy = true, bool goOn = false);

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
    // The nearest robot on screen with that tag, near enough to be in the
    // player's room and not being worked on.
    // `far`: any distance (the player stands still, so something is left).
    GameObject* PickTarget(const PlayerBehavior& walker, const char* tag, bool far = false);
    // Nothing in sight while the walk does not go on: turn to look around.
    void LookAround();
    bool IsPending(const GameObject& robot) const;
    void AimAt(GameObject& robot, CameraLook& look, RayBehavior& beam);
    bool TapPower(GameObject& robot, Target target, bool bossLevel);
    // Whether the last tap on a power made the remote play its press: taps
    // that never show it, as many in a row as the skill takes, mean that
    // button is spent.
    void WatchPress();
    // Frames for a span drawn evenly from [ms[0], ms[1]] milliseconds.
    int Frames(const int (&ms)[2]);

    BotInput& input_;
    levels::LevelRandom rng_;
    BotSkill skill_;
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
    int misses_[kPowerCount] = {};  // taps in a row that the remote did not show
    int watching_ = -1;             // the power whose press the bot looks for
    uint64_t watchUntil_ = 0;
    bool pressSeen_ = false;
    uint64_t nextTapAt_ = 0;  // the finger is not back on the remote before
    std::vector<Pending> pending_;
    std::vector<GameObject*> scan_;    // kept between frames: no allocation per look
    int idleLooks_ = 0;                // looks in a row that found nothing to do
    Ref<Text3D> labels_[kPowerCount];  // the count each button shows, if any
    bool labelsFound_ = false;
    int sweep_ = 1;  // the way the next look around turns
};

}  // namespace zapper

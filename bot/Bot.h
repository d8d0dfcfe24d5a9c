#pragma once
// A player that plays a level through the touch screen only. Each frame it
// looks at what a player sees (where the robots are and what they look like,
// which robot the beam marks, which of the remote's buttons still work), and
// answers with gestures on its BotInput: a drag to turn the beam onto the
// nearest hostile robot, then a tap on the button of the power that takes
// that robot out (PowerPolicy.h). It starts the level by pressing Play.
//
// Its own choices (where a drag starts, how many frames it takes) draw from
// a generator seeded with the run's seed. With its policy off it presses
// Play and then keeps its hands still.
#include <cstdint>
#include <vector>

#include "bot/BotInput.h"
#include "bot/PowerPolicy.h"
#include "bot/StartPanelStandIn.h"
#include "platform/core/Handle.h"

namespace zapper {

class GameObject;
class PlayerBehavior;
class CameraLook;
class RayBehavior;

class Bot {
  public:
    Bot(BotInput& input, uint64_t seed, bool policy = true);

    // Once per frame while the level scene is up, before the frame runs.
    void Step();

    // Taps made on each power's button (by Power), and the frames in which
    // it wanted a power and had none left.
    const int* taps() const { return taps_; }
    int framesWithoutPower() const { return framesWithoutPower_; }
    bool played() const { return panel_.played(); }

  private:
    struct Pending {
        Ref<GameObject> robot;
        uint64_t until = 0;
    };

    void Act(PlayerBehavior& walker, CameraLook& look, RayBehavior& beam);
    GameObject* PickTarget(const PlayerBehavior& walker);
    bool IsPending(const GameObject& robot) const;
    void AimAt(GameObject& robot, CameraLook& look, RayBehavior& beam);
    bool TapPower(GameObject& robot, bool bossLevel);
    uint64_t NextRandom();

    BotInput& input_;
    uint64_t rng_;
    bool policy_;
    StartPanelStandIn panel_;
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

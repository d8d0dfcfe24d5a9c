#pragma once
// The remote in the player's hand: it knows every power button of the scene,
// switches their tap areas (their mesh colliders) on and off for the panels
// and the robots, and owns the animation player whose clips the buttons play
// when pressed.
//
// While the buttons cannot be tapped (before play, after a win or a loss)
// the remote is held `loweredDrop` below where the scene puts it, out of the
// panels' way; it rises when they become tappable.
#include <vector>

#include "core/RemoteButtons.h"
#include "platform/animation/Animation.h"
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace zapper {

class SkillButton;

class RemoteBehavior : public RemoteButtons {
    ZAPPER_COMPONENT(RemoteBehavior, RemoteButtons)
  public:
    // The remote of the current level; a new level's remote replaces it.
    static Ref<RemoteBehavior> intance;

    Ref<Animation> ani;                     // one clip per button, named like its object
    bool isTesting = false;                 // buttons tappable from the start
    std::vector<Ref<SkillButton>> buttons;  // every power button of the scene at start
    float loweredDrop = 0;  // world units the remote sinks while its buttons are off

    // Switch the mesh collider of every button on / off.
    void EnableButtons() override;
    void DisableButtons() override;

    void Awake() override;
    void Start() override;

  private:
    void SetButtonColliders(bool on);
    void Hold(bool raised);

    float raisedY_ = 0;  // the scene's local height of the remote
    TweenHandle move_;
};

}  // namespace zapper

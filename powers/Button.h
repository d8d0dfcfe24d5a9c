#pragma once
// The base of the remote's nine power buttons: the press budget, the lookup
// of the robot under the beam, the press feedback (vibration and the remote's
// clip named after the button) and the locked or unlocked look.
//
// A power's OnTap follows one shape: find the aimed object (none: stop, no
// press spent); CanPress (false: stop); the unlockable powers check isEnable
// (false: stop, the press stays spent); the base OnTap for feedback; find the
// aimed object again and act on it. AimedForPress runs those steps, and
// answers a tap with nothing marked with the "no target" cue.
//
// The locked look: besides the shader swap, a child object named "Lock"
// (a padlock on the key) is shown while the power is locked.
#include <string>
#include <string_view>

#include "core/SkillButton.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace zapper {

class GameObject;

class Button : public SkillButton {
    ZAPPER_COMPONENT(Button, SkillButton)
  public:
    int numCanPress = 0;        // presses left in this level; never refilled
    std::string nameBtn;        // the clip last played: this object's name
    bool isEnable = false;      // unlocked; drives the look and, for four powers, the tap
    bool isVibratAble = false;  // a press vibrates the device

    // The object that owns the collider the beam marks, or null when the beam
    // marks nothing or that collider no longer exists. Valid for this call.
    GameObject* GetHitObjectInfor() const;
    // Vibrates once when isVibratAble.
    void Vibrat();

    // Virtual operations, in this order.
    virtual bool CanPress();
    // Applies the unlocked ("Unlit/Texture") or locked ("Standard") shader to
    // this button's own material.
    virtual void EnableButton();
    // Sets isEnable and applies its look.
    void SetSkillEnabled(bool enable) override;

    void Awake() override;
    // The engine's tap on the button's collider runs the power's tap handler.
    void OnMouseDown() override { OnTap(); }

  protected:
    // The base press feedback: vibration, then the clip named after this
    // object on the remote's animation player.
    virtual void OnTap();

    // Steps 1 to 5 of the tap shape. The robot to act on, or null when the
    // tap stops (no robot aimed, budget spent, or a locked unlockable power).
    // The result carries the enemy component.
    GameObject* AimedForPress(bool checksEnable);
    // Plays a sound by name on the sound player, if the scene has one.
    static void PlaySound(std::string_view name);
    // Sets this button's own material to the named shader.
    void SetShader(std::string_view shaderName);
    // A tap with no robot marked: a short sound, one vibration (when
    // vibration is on and `vibrate`) and the key flashing red. Nothing is
    // spent.
    void NoTargetCue(bool vibrate = true);

  private:
    Routine Flash();
    bool flashing_ = false;  // a flash runs; a second tap does not stack another

    Ref<GameObject> ray;  // the beam, tagged "Ray", found when the button is created
};

}  // namespace zapper

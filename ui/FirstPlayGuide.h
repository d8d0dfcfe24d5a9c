#pragma once
// The walkthrough of the first level on a first start: a hint on a plate for
// each step (aim, fire, what comes next), the power key to tap swelling and
// shrinking on the remote, and a button to skip it. It runs on "Level 1"
// until it has been seen once to its end or skipped, which is remembered in
// the data folder, so every later start (and every later level) plays
// without it.
//
// Steps, in order: 0 until the beam marks a robot; 1 until the key's power
// has been spent on it; 2 for a few seconds; then the guide is done.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zapper {

class Text;

class FirstPlayGuide : public Component {
    ZAPPER_COMPONENT(FirstPlayGuide, Component)
  public:
    static constexpr const char* kSeenFile = "guide_seen";  // in the data folder
    static constexpr float kLastStepSeconds = 3;
    static constexpr float kPulse = 0.15f;  // the key's swell at step 1, a share of its size

    Ref<GameObject> hint;            // the plate with the hint
    Ref<Text> hintText;              // the hint's words
    Ref<GameObject> skipButton;      // ends the guide at once
    std::string key;                 // name of the power key's object the guide teaches
    std::vector<std::string> steps;  // one hint a step

    // True once the guide has been finished or skipped on this install.
    static bool Seen();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // The skip button: the guide ends now and is not shown again.
    void Skip();

    int step() const { return step_; }  // -1 while no guide runs

  private:
    void Show(int step);
    void Finish();
    void Pulse(float swell);  // the key at (1 + swell) × its own size

    int step_ = -1;
    int pressesAtStep_ = 0;  // the key's presses left when step 1 began
    float stepTime_ = 0;     // seconds in the current step
    Vector3 keyScale_;       // the key's own scale, kept while it pulses
    bool pulsing_ = false;
};

}  // namespace zapper

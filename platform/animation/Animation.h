#pragma once
// The legacy animation player: named clips, one playing at a time, no
// blending. Advanced by the animation module with the frame's scaled time,
// after Update and routines and before LateUpdate; a disabled player or one
// on an inactive object stands still.
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationState.h"
#include "platform/core/Component.h"
#include "platform/core/SmallBlocks.h"

namespace zapper {

class Animation : public Component {
    ZAPPER_COMPONENT(Animation, Component)
  public:
    std::vector<AnimationClip> clips;  // scene field; read once, at creation (then AddClip)
    std::string clip;                  // the default clip; may be empty
    bool playAutomatically = true;     // play `clip` when enabled, unless a clip plays

    // Plays the clip and stops (and rewinds) every other. A clip that is
    // already playing goes on where it is. False, changing nothing, for a
    // name the player does not hold.
    bool Play(std::string_view name);
    bool Play() { return Play(clip); }
    // Stops and rewinds every clip.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    // The state of a clip, or null for a name the player does not hold.
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;
    // Adds a clip, replacing one of the same name (which stops).
    void AddClip(const AnimationClip& clip);
    int GetClipCount() const { return int(states_.size()); }

    void Awake() override;
    void OnEnable() override;

    // The animation module: `dt` seconds of scaled time.
    void Advance(float dt);

  private:
    void Build();

    SmallBlockVector<AnimationState> states_;  // one per clip, in clip order; robots come and go
    bool built_ = false;
};

}  // namespace zapper

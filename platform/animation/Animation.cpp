/*
 * Keeps one playback state per clip name and moves playing states forward by the time it is
 * handed. Build turns the clip list into states_ on Awake; from then on playing, stopping and
 * advancing work on states_ alone, while AddClip keeps both in step. Play rewinds every state but
 * its target, so one clip is left playing.
 */
#include "platform/animation/Animation.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(Animation, [](FieldList<Animation>& f) {
    f.Field("clips", &Animation::clips);
    f.Field("clip", &Animation::clip);
    f.Field("playAutomatically", &Animation::playAutomatically);
});

namespace {
void Rewind(AnimationState& s) {
    s.playing = false;
    s.time = 0;
}
}  // namespace

void Animation::Build() {
    states_.clear();
    for (const AnimationClip& c : clips) {
        // The first clip of a name wins; later ones are unreachable anyway.
        if (state(c.name)) continue;
        states_.push_back({c.name, c.length, c.loop});
    }
    built_ = true;
}

void Animation::Awake() {
    Build();
}

// Being disabled does not rewind a clip, so one that was under way goes on from its old time
// instead of giving way to the default.
void Animation::OnEnable() {
    if (playAutomatically && !clip.empty() && !isPlaying()) Play(clip);
}

AnimationState* Animation::state(std::string_view name) {
    for (AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationState* Animation::state(std::string_view name) const {
    for (const AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = state(name);
    if (!target) return false;
    for (AnimationState& s : states_)
        if (&s != target) Rewind(s);
    // The time is left alone: a clip that was stopped or ran out was already put back to 0 by
    // Rewind.
    target->playing = true;
    return true;
}

void Animation::Stop() {
    for (AnimationState& s : states_) Rewind(s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = state(name)) Rewind(*s);
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = state(name);
    return s && s->playing;
}

bool Animation::isPlaying() const {
    for (const AnimationState& s : states_)
        if (s.playing) return true;
    return false;
}

void Animation::AddClip(const AnimationClip& c) {
    // Before Awake the clip list is the whole truth; Build reads it then.
    std::erase_if(clips, [&](const AnimationClip& e) { return e.name == c.name; });
    clips.push_back(c);
    if (!built_) return;
    // The whole state is replaced, so a speed set on the old one goes back to 1 as well.
    if (AnimationState* s = state(c.name)) {
        *s = {c.name, c.length, c.loop};
        return;
    }
    states_.push_back({c.name, c.length, c.loop});
}

void Animation::Advance(float dt) {
    for (AnimationState& s : states_) {
        if (!s.playing) continue;
        s.time += dt * s.speed;
        // With length 0.6 and steps of 0.25, the time goes 0.25, 0.5, 0.75 and then back to 0. The
        // check below 0 ends a clip played at negative speed.
        if (!s.loop && (s.time >= s.length || s.time < 0)) Rewind(s);
    }
}

}  // namespace zapper

#pragma once
// The playback of one clip on one animation player.
#include <string>

namespace zapper {

struct AnimationState {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;
    // Seconds into the clip. A looping clip's time keeps growing across
    // cycles (the cycle is time mod length); Stop and the end of a clip that
    // does not loop set it back to 0.
    float time = 0;
    float speed = 1;  // playback rate; 0 holds the clip where it is
    bool playing = false;
};

}  // namespace zapper

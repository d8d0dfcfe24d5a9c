#pragma once
// Which of the remote's powers the bot fires at a robot: one drawn, by the
// skill's weights, among the powers that deal with that robot and whose
// button still seems to work. A speaker only yields to the mute, the laser,
// the thrown character and the black hole; any other hostile robot to the
// rest but the mute and the shrink. On a boss level only allies hurt the
// boss, so the caller may weigh the channel switch up; a bystander there gets
// the channel switch, an ally the shrink (it runs faster).
#include <cstdint>

#include "enemies/TypeEnemy.h"

namespace zapper {

// The powers by their button objects' names on the remote.
enum class Power { Laser, WindPush, BlackHole, Wombix, Grow, Shrink, Channel, OnOff, Mute };
inline constexpr int kPowerCount = 9;

const char* PowerButtonName(Power p);  // "Skill_01", ..., "Mute"
const char* PowerColumnName(Power p);  // "laser", "wind", ... for reports

struct ButtonState {
    int presses = 0;      // presses left as far as the bot can tell (it may guess high)
    bool usable = false;  // unlocked, by its look
};

// What the robot under the beam is to the bot.
enum class Target { Hostile, Bystander, Ally };

// The power to fire, or nothing (-1) when none left fits. The channel
// switch's weight is multiplied by `channelBoost` (1: as it is). `draw` is a
// fresh random number of the bot's own.
int ChoosePower(TypeEnemy kind, Target target, int channelBoost,
                const ButtonState (&buttons)[kPowerCount], const int (&weights)[kPowerCount],
                uint64_t draw);

}  // namespace zapper

#pragma once
// Which of the remote's powers the bot fires at a hostile robot: the first
// one, in an order that depends on the robot's kind and on whether a boss is
// in the level, whose button still has presses and is unlocked. Speakers only
// yield to the mute, the laser, the thrown character and the black hole; on a
// boss level the channel switch comes first, since only allies hurt the boss.
#include <string>
#include <vector>

#include "enemies/TypeEnemy.h"

namespace zapper {

// The powers by their button objects' names on the remote.
enum class Power { Laser, WindPush, BlackHole, Wombix, Grow, Shrink, Channel, OnOff, Mute };
inline constexpr int kPowerCount = 9;

const char* PowerButtonName(Power p);  // "Skill_01", ..., "Mute"
const char* PowerColumnName(Power p);  // "laser", "wind", ... for reports

struct ButtonState {
    int presses = 0;
    bool usable = false;  // tappable now and unlocked
};

// The power to fire, or nothing (-1) when none left fits.
int ChoosePower(TypeEnemy kind, bool bossLevel, const ButtonState (&buttons)[kPowerCount]);

}  // namespace zapper

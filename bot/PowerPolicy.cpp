#include "bot/PowerPolicy.h"

#include <iterator>

namespace zapper {

const char* PowerButtonName(Power p) {
    static const char* kNames[kPowerCount] = {"Skill_01",     "Skill_02", "Skill_03",
                                              "Skill_04",     "UpScale",  "DownScale",
                                              "ChangeStatus", "OnOff",    "Mute"};
    return kNames[int(p)];
}

const char* PowerColumnName(Power p) {
    static const char* kNames[kPowerCount] = {"laser",  "wind",    "blackhole", "wombix", "grow",
                                              "shrink", "channel", "onoff",     "mute"};
    return kNames[int(p)];
}

int ChoosePower(TypeEnemy kind, bool bossLevel, const ButtonState (&buttons)[kPowerCount]) {
    using P = Power;
    // Each order puts the powers that surely take the robot out of the fight
    // first; the channel switch gambles (one switch in five leaves it
    // hostile), the wind push may throw it into the water, growing slows it.
    static constexpr P kSpeaker[] = {P::Mute, P::Laser, P::Wombix, P::BlackHole};
    static constexpr P kBoss[] = {P::Channel,   P::OnOff,    P::Laser, P::Wombix,
                                  P::BlackHole, P::WindPush, P::Grow};
    static constexpr P kOther[] = {P::OnOff,   P::Laser,    P::Wombix, P::BlackHole,
                                   P::Channel, P::WindPush, P::Grow};
    const P* begin = kOther;
    const P* end = std::end(kOther);
    if (kind == TypeEnemy::Speaker) {
        begin = kSpeaker;
        end = std::end(kSpeaker);
    } else if (bossLevel) {
        begin = kBoss;
        end = std::end(kBoss);
    }
    for (const P* p = begin; p != end; ++p) {
        const ButtonState& b = buttons[int(*p)];
        if (b.usable && b.presses > 0) return int(*p);
    }
    return -1;
}

}  // namespace zapper

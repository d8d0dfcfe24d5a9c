/*
 * Picks the power to fire by weighted chance: Fits rules out powers that do not suit the target,
 * ChoosePower gives the remaining usable ones their weights, and the caller's number selects one.
 * Nothing is remembered between calls, so equal arguments give an equal choice. The name tables
 * are indexed by the enum's value and must keep its order.
 */
#include "bot/PowerPolicy.h"

#include <algorithm>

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

namespace {

bool Fits(Power p, TypeEnemy kind, Target target) {
    switch (target) {
        case Target::Bystander:
            return p == Power::Channel;
        case Target::Ally:
            return p == Power::Shrink;
        case Target::Hostile:
            break;
    }
    if (kind == TypeEnemy::Speaker)
        return p == Power::Mute || p == Power::Laser || p == Power::Wombix || p == Power::BlackHole;
    // The mute only silences speakers; the shrink makes a robot faster.
    return p != Power::Mute && p != Power::Shrink;
}

}  // namespace

int ChoosePower(TypeEnemy kind, Target target, int channelBoost,
                const ButtonState (&buttons)[kPowerCount], const int (&weights)[kPowerCount],
                uint64_t draw) {
    uint64_t weight[kPowerCount] = {};
    uint64_t total = 0;
    // A power of weight zero is fired only when no other fits.
    for (const bool lastResort : {false, true}) {
        for (int i = 0; i < kPowerCount; ++i) {
            const Power p = Power(i);
            if (!buttons[i].usable || buttons[i].presses <= 0 || !Fits(p, kind, target)) continue;
            // The first pass takes weights above zero, the second only the others, so a negative
            // weight counts as zero and never reaches the unsigned cast.
            if ((weights[i] > 0) == lastResort) continue;
            weight[i] = lastResort ? 1 : uint64_t(weights[i]);
            if (p == Power::Channel) weight[i] *= uint64_t(std::max(channelBoost, 1));
            total += weight[i];
        }
        if (total > 0) break;
    }
    if (total == 0) return -1;
    // Weights 3 and 1 at indices 0 and 2 total 4: a draw of 7 gives pick 3, index 0 takes off 3,
    // and the remaining 0 falls to index 2.
    uint64_t pick = draw % total;
    for (int i = 0; i < kPowerCount; ++i) {
        if (pick < weight[i]) return i;
        pick -= weight[i];
    }
    return -1;
}

}  // namespace zapper

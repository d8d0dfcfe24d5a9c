#pragma once
// How well a bot plays, as data (content/bot/skills.json): how long it takes
// from a change on screen to its answer, how far its drags land from where
// it meant them, how fast its finger moves, how soon it taps again, and how
// much it likes each power. The expert is the sharpest of them; a novice
// reacts late, overshoots and fumbles its choice of power.
#include <string>
#include <vector>

#include "bot/PowerPolicy.h"

namespace zapper {

struct BotSkill {
    std::string name = "expert";
    // Milliseconds from a change on screen to the bot's answer, drawn evenly
    // from [reactionMs[0], reactionMs[1]].
    int reactionMs[2] = {60, 210};
    // The spread of a drag's end around the point it aimed for, as a share
    // of the screen's width (even, either way, on each axis).
    double aimNoise = 0;
    // How far a drag may run past the point it aimed for along its own
    // direction, as a share of the screen's width (drawn evenly from zero up).
    double overshoot = 0;
    // Screen widths the finger crosses in a second while dragging.
    double dragSpeed = 8;
    // Milliseconds between two taps on the remote, drawn evenly.
    int tapGapMs[2] = {60, 120};
    // How much the bot likes each power (by Power) when several would deal
    // with the robot it faces; zero never picks it while another fits.
    int powerWeights[kPowerCount] = {};
    // On a boss level only allies hurt the boss: the channel switch's weight
    // is multiplied by this much there.
    int bossChannel = 3;
    // Taps in a row the remote does not answer with its press before the
    // bot takes that button for spent (a count it shows is believed at once).
    int missesToGiveUp = 2;
};

// Reads every skill of the file. Throws ContentError naming the file and
// the field.
std::vector<BotSkill> LoadBotSkills(const std::string& path);
// The skill of that name in `contentRoot`/bot/skills.json; throws
// ContentError naming the file when it has none of that name.
BotSkill SkillNamed(const std::string& contentRoot, const std::string& name);

}  // namespace zapper

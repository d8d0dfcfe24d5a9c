#pragma once
// One level played by the bot, headless, at the fixed frame time, from a
// fresh data folder of its own: the folder gets the saves of a player who
// has reached that level (the level save names it, the player save holds
// the powers taken on the way: one for every third level won before it),
// the game starts from the loader scene as it does on a phone, and the bot
// plays until the level is won or lost or the time is up.
//
// One run per process: the engine keeps process-wide state.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bot/BotSkill.h"
#include "bot/PowerPolicy.h"

namespace zapper {

class BotInput;

struct RunSetup {
    int level = 1;
    uint64_t seed = 1;
    double maxSeconds = 300;        // simulated
    std::filesystem::path dataDir;  // must exist and be the run's own
    // False for a folder thrown away after the run (zapper sim's): its saves
    // and analytics store are written without syncing to the disk.
    bool syncWrites = true;
    // True: the interface fills the screen's draw list every frame, as in a
    // run that draws; nothing draws it here. Off, the run plays the same.
    bool drawList = false;
    std::string contentRoot;  // empty: the default content root
    bool policy = true;
    bool goOn = false;          // the bot taps on past the level's end (next, retry)
    BotInput* input = nullptr;  // null: the injected touch input
    int stopAfterFrames = 0;    // above 0: stop after this many frames of the level
    // How well the bot plays: the skill of that name in the content, unless
    // `skill` is given.
    std::string skillName = "expert";
    std::optional<BotSkill> skill;
    // Called just before (true) and just after (false) the bot looks at the
    // world each frame: a test can change what it would find there.
    std::function<void(bool before)> aroundBot;
};

struct RunResult {
    bool won = false;
    std::string cause;  // "rooms cleared", "boss beaten", "caught by a Fly robot", ...
    double seconds = 0;
    int rooms = 0;
    int roomsCleared = 0;
    int taps[kPowerCount] = {};   // taps the bot made on each power's button
    int spent[kPowerCount] = {};  // presses the game counted off each button
    // Rooms cleared with at least one tap on each power while the player
    // stood in them.
    int roomsHelped[kPowerCount] = {};
    int panelTaps = 0;       // taps on the canvas's buttons (Play, ...)
    int robots[4] = {};      // robots of each kind (by TypeEnemy) that took part, summoned ones too
    bool loaded = false;     // false: the level never came up (see cause)
    uint64_t stateHash = 0;  // of the whole world when the run ended
    std::string lastScene;   // the scene up when the run ended
};

// The powers open to a player who reaches `level`.
int PowersOpenAt(int level);

// A run frame by frame, for callers that watch it (benchmarks).
class LevelRun {
  public:
    explicit LevelRun(const RunSetup& setup);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // False when the level never came up (the cause is in Finish()).
    bool loaded() const;
    // One frame: the bot, then the world. False once the run is over.
    bool Frame();
    RunResult Finish();

  private:
    struct State;
    std::unique_ptr<State> s_;
};

RunResult PlayLevel(const RunSetup& setup);

}  // namespace zapper

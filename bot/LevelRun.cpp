/*
 * Plays one level with the bot at a fixed time step and reports how it went. The constructor sets
 * the process-wide settings, writes the saves the game starts from, builds the world and lets the
 * loader scene bring up the level; each Frame then steps the bot, runs the world and updates the
 * tallies, and Finish turns them into a RunResult. PlayLevel does all of this in one call. The
 * settings belong to the process and not to the run, so constructing another LevelRun overwrites
 * them.
 */
#include "bot/LevelRun.h"

#include <algorithm>

#include "bot/Bot.h"
#include "core/Bootstrapper.h"
#include "core/GameManager.h"
#include "core/LevelData.h"
#include "core/PlayerData.h"
#include "core/SystemControll.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyController.h"
#include "levels/LevelGenerator.h"
#include "platform/core/Random.h"
#include "platform/core/StateHash.h"
#include "platform/core/World.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"
#include "platform/render/DrawList2D.h"
#include "platform/save/DataDirectory.h"
#include "platform/services/Analytics.h"
#include "platform/services/Device.h"
#include "platform/ui/UIModule.h"
#include "player/PlayerBehavior.h"
#include "powers/Button.h"
#include "ui/VibrationInput.h"

namespace zapper {

namespace {

// Game time per frame, whatever the real clock says: 60 frames count as one second in the result.
constexpr double kFrameTime = 1.0 / 60.0;

// Writes the progress of a player who has just reached `level`. At level 7 PowersOpenAt gives 2,
// so Skill_01 and Skill_02 are saved with true and the other two with false; of the skins only the
// first gets true.
void WriteSaves(int level) {
    SystemControll::SaveLevel(LevelData("Level " + std::to_string(level), false));
    std::vector<PowerButton> powers;
    const int open = PowersOpenAt(level);
    for (int i = 0; i < 4; ++i) powers.emplace_back(i, "Skill_0" + std::to_string(i + 1), i < open);
    std::vector<Skin> skins;
    for (int i = 0; i < 4; ++i) skins.emplace_back("Skin_0" + std::to_string(i), i == 0, i);
    SystemControll::SavePlayer(PlayerData(powers, skins, skins[0]));
}

// A button that cannot be found counts as having no presses left.
int PressesLeft(Power p) {
    GameObject* o = World::Current().FindByName(PowerButtonName(p));
    const Button* b = o ? o->GetComponent<Button>() : nullptr;
    return b ? b->numCanPress : 0;
}

}  // namespace

// Whole-number division opens one more power every three levels: none up to level 3, one from 4,
// two from 7, three from 10, and four from 13 on.
int PowersOpenAt(int level) {
    return std::clamp((level - 1) / 3, 0, 4);
}

// The order of the members matters: `touch` holds a reference to `world`, and `bot` one to its
// input, so they are built in that order and destroyed in reverse. An input or a skill given in
// the setup takes the place of the run's own touch input or the skill looked up by name.
struct LevelRun::State {
    explicit State(const RunSetup& setup)
        : setup(setup),
          world(setup.contentRoot.empty() ? DefaultContentRoot() : setup.contentRoot),
          touch(world),
          bot(setup.input ? *setup.input : touch, setup.seed,
              setup.skill
                  ? *setup.skill
                  : SkillNamed(setup.contentRoot.empty() ? DefaultContentRoot() : setup.contentRoot,
                               setup.skillName),
              setup.policy, setup.goOn) {}

    RunSetup setup;
    World world;
    InjectedInput touch;
    Bot bot;
    RunResult result;
    uint64_t frame = 0, maxFrames = 0;
    // Rooms are numbered from 1, so the rooms behind the player are always one fewer than this.
    int lastRoom = 1;
    bool hadBoss = false;
    bool counted = false;
    bool over = false;
    // Holds real counts only once `counted` is true.
    int startPresses[kPowerCount] = {};
    int tapsAtRoomStart[kPowerCount] = {};
    std::vector<Ref<GameObject>> seen;  // every robot that took part
    std::vector<GameObject*> scan;

    // The room the player stood in is behind: the powers tapped there helped.
    void RoomCleared() {
        for (int i = 0; i < kPowerCount; ++i) {
            // Taps are running totals, so a room's share is the difference. Going from 3 to 5 in
            // one room adds one helped room, not two, and 5 becomes the next room's start.
            if (bot.taps()[i] > tapsAtRoomStart[i]) ++result.roomsHelped[i];
            tapsAtRoomStart[i] = bot.taps()[i];
        }
    }

    // Looks under all four tags, so a robot is still found after it has changed sides or died;
    // `seen` keeps one that turns up again under another tag from being counted twice.
    void CountRobots() {
        for (const char* tag : {"Enemy", "Ally", "Neutral", "Dead"}) {
            world.FindAllWithTag(tag, scan);
            for (GameObject* o : scan) {
                const Enemy* e = o->GetComponent<Enemy>();
                if (!e) continue;
                const Ref<GameObject> ref(o);
                if (std::find(seen.begin(), seen.end(), ref) != seen.end()) continue;
                seen.push_back(ref);
                ++result.robots[int(e->typeEnemy)];
            }
        }
    }
};

namespace {
// The engine's process-wide settings a run starts from.
void PrepareProcess(const RunSetup& setup) {
    // The directory has to be set before WriteSaves, so that the saves land in this run's own.
    SetDataDirectory(setup.dataDir, setup.syncWrites ? DiskSync::On : DiskSync::Off);
    WriteSaves(setup.level);
    GameManager::isTesting = true;
    GameManager::levelIndex = 1;
    VibrationInput::isVibrat = false;
    Random::InitState(setup.seed);
    levels::InstallLevelGenerator();
    // A phone with a network: the internet panel stays down.
    Device::SetReachabilityOverride(Device::Reachability::ViaLocalAreaNetwork);
    // The run's analytics events carry the level being played.
    Analytics::SetLevelSource([] { return GameManager::levelIndex; });
}
}  // namespace

// The saves must be written before the loader scene runs, since it picks the level from them. When
// loading fails, `over` is set and the cause kept, so Frame returns false at once and Finish hands
// back that result.
LevelRun::LevelRun(const RunSetup& setup) {
    PrepareProcess(setup);
    s_ = std::make_unique<State>(setup);
    AddMediaModules(s_->world);
    AddPhysicsAndInputModules(s_->world);
    AddUIModule(s_->world);
    // The bot reads the canvas through hit tests; nothing draws its screen.
    DrawList2D::Of(s_->world).wanted = setup.drawList;
    s_->seen.reserve(256);
    s_->scan.reserve(64);
    s_->maxFrames = uint64_t(setup.maxSeconds / kFrameTime);
    const std::string scene = "Level " + std::to_string(setup.level);
    if (!s_->world.LoadFirstScene("Load", &Bootstrapper::Execute)) {
        s_->result.cause = "the loader scene did not load";
        s_->over = true;
        return;
    }
    // The loader hands over to the saved level at the end of its first frame.
    for (int i = 0; i < 10 && s_->world.activeSceneName() != scene; ++i)
        s_->world.Frame(kFrameTime);
    if (s_->world.activeSceneName() != scene) {
        s_->result.cause = "the level did not load";
        s_->over = true;
        return;
    }
    s_->result.loaded = true;
}

// Defaulted here, where State is a complete type, because destroying `s_` needs its definition.
LevelRun::~LevelRun() = default;

bool LevelRun::loaded() const {
    return s_->result.loaded;
}

// The bot steps before the world, so its gestures are queued when the frame runs. The frame that
// ends the run is still played and counted, though the call returns false.
bool LevelRun::Frame() {
    State& s = *s_;
    if (s.over) return false;
    if (s.setup.aroundBot) s.setup.aroundBot(true);
    s.bot.Step();
    if (s.setup.aroundBot) s.setup.aroundBot(false);
    if (s.bot.played() && !s.counted) {
        s.counted = true;
        // Taken once, right after the step in which the bot reports Play as tapped and before the
        // world moves on, as the base for the presses spent.
        for (int i = 0; i < kPowerCount; ++i) s.startPresses[i] = PressesLeft(Power(i));
    }
    s.world.Frame(kFrameTime);
    ++s.frame;
    EnemyController* roster = EnemyController::enemyManager.Get();
    if (!roster) {
        s.over = true;
        return false;
    }
    if (PlayerBehavior* walker = FindObjectOfType<PlayerBehavior>()) {
        // Only a move to a higher room credits the taps; a lower id just moves `lastRoom` back.
        if (walker->idRoomIn > s.lastRoom) s.RoomCleared();
        s.lastRoom = walker->idRoomIn;
    }
    // Sticky, because the boss may be gone by the time Finish words the cause of a win.
    s.hadBoss |= roster->FindBoss() != nullptr;
    // Who took part, summoned robots included: twice a second is enough to
    // see each one, none lives shorter than that unseen.
    if (s.frame % 30 == 1) s.CountRobots();
    // With `goOn` a win or a loss does not end the run, which leaves the frame limits to stop it.
    // A `stopAfterFrames` of 0 means no such limit.
    s.over = (!s.setup.goOn && (roster->levelWon() || roster->levelLost())) ||
             s.frame >= s.maxFrames ||
             (s.setup.stopAfterFrames > 0 && s.frame >= uint64_t(s.setup.stopAfterFrames));
    return !s.over;
}

RunResult LevelRun::Finish() {
    State& s = *s_;
    RunResult& result = s.result;
    if (!result.loaded) return result;
    result.stateHash = HashWorldState(s.world);
    result.lastScene = s.world.activeSceneName();
    result.seconds = double(s.frame) * kFrameTime;
    int rooms = 1;
    if (GameObject* path = GameObject::FindWithTag("Path"))
        for (Transform* c : path->transform().children())
            rooms += c->gameObject().CompareTag("CheckPoint");
    result.rooms = rooms;
    for (int i = 0; i < kPowerCount; ++i) {
        result.taps[i] = s.bot.taps()[i];
        result.panelTaps = s.bot.panelTaps();
        if (s.counted) result.spent[i] = s.startPresses[i] - PressesLeft(Power(i));
    }
    EnemyController* roster = EnemyController::enemyManager.Get();
    if (roster && roster->levelWon()) {
        // The last room is not left for a higher one, so its taps are credited here.
        s.RoomCleared();
        result.won = true;
        result.roomsCleared = rooms;
        result.cause = s.hadBoss ? "boss beaten" : "rooms cleared";
        return result;
    }
    result.roomsCleared = s.lastRoom - 1;
    if (roster && roster->levelLost()) {
        // The hostile robot nearest the player is the one that got there.
        GameObject* player = GameObject::FindWithTag("Player");
        const Enemy* nearest = nullptr;
        float best = 0;
        for (GameObject* o : World::Current().FindAllWithTag("Enemy")) {
            const Enemy* e = o->GetComponent<Enemy>();
            if (!e || !player) continue;
            const float d =
                (o->transform().position() - player->transform().position()).Magnitude();
            // `best` is not compared until a first robot is set, so its starting 0 cannot win. On
            // a tie the earlier robot stays.
            if (!nearest || d < best) {
                nearest = e;
                best = d;
            }
        }
        result.cause =
            std::string("caught by a ") +
            (nearest ? EnumNames<TypeEnemy>::names[size_t(nearest->typeEnemy)] : "hostile") +
            " robot";
    } else {
        // Covers every end that is neither a win nor a loss, a stop through `stopAfterFrames`
        // included.
        result.cause = "out of time";
    }
    // A win has returned by now, so only other ends get this note, even if the bot lacked a power
    // for just one frame.
    if (s.bot.framesWithoutPower() > 0) result.cause += ", no power left";
    return result;
}

RunResult PlayLevel(const RunSetup& setup) {
    LevelRun run(setup);
    while (run.Frame()) {
    }
    return run.Finish();
}

}  // namespace zapper

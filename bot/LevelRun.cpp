#include "bot/LevelRun.h"

#include <algorithm>
#include <set>

#include "bot/Bot.h"
#include "core/Bootstrapper.h"
#include "core/GameManager.h"
#include "core/LevelData.h"
#include "core/PlayerData.h"
#include "core/SystemControll.h"
#include "enemies/Boss.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyController.h"
#include "levels/LevelGenerator.h"
#include "platform/core/Random.h"
#include "platform/core/StateHash.h"
#include "platform/core/World.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"
#include "platform/save/DataDirectory.h"
#include "player/PlayerBehavior.h"
#include "powers/Button.h"
#include "ui/VibrationInput.h"

namespace zapper {

namespace {

constexpr double kFrameTime = 1.0 / 60.0;

const char* KindName(TypeEnemy k) {
    switch (k) {
        case TypeEnemy::Fly:
            return "Fly";
        case TypeEnemy::Speaker:
            return "Speaker";
        case TypeEnemy::Summon:
            return "Summon";
        case TypeEnemy::Ground:
            break;
    }
    return "Ground";
}

void WriteSaves(int level) {
    SystemControll::SaveLevel(LevelData("Level " + std::to_string(level), false));
    std::vector<PowerButton> powers;
    const int open = PowersOpenAt(level);
    for (int i = 0; i < 4; ++i) powers.emplace_back(i, "Skill_0" + std::to_string(i + 1), i < open);
    std::vector<Skin> skins;
    for (int i = 0; i < 4; ++i) skins.emplace_back("Skin_0" + std::to_string(i), i == 0, i);
    SystemControll::SavePlayer(PlayerData(powers, skins, skins[0]));
}

int PressesLeft(Power p) {
    GameObject* o = World::Current().FindByName(PowerButtonName(p));
    const Button* b = o ? o->GetComponent<Button>() : nullptr;
    return b ? b->numCanPress : 0;
}

}  // namespace

int PowersOpenAt(int level) {
    return std::clamp((level - 1) / 3, 0, 4);
}

RunResult PlayLevel(const RunSetup& setup) {
    RunResult result;
    SetDataDirectory(setup.dataDir);
    WriteSaves(setup.level);
    GameManager::isTesting = true;
    GameManager::levelIndex = 1;
    VibrationInput::isVibrat = false;
    Random::InitState(setup.seed);
    levels::InstallLevelGenerator();

    World world(setup.contentRoot.empty() ? DefaultContentRoot() : setup.contentRoot);
    AddMediaModules(world);
    AddPhysicsAndInputModules(world);
    InjectedInput touch(world);
    Bot bot(setup.input ? *setup.input : touch, setup.seed, setup.policy);

    const std::string scene = "Level " + std::to_string(setup.level);
    if (!world.LoadFirstScene("Load", &Bootstrapper::Execute)) {
        result.cause = "the loader scene did not load";
        return result;
    }
    // The loader hands over to the saved level at the end of its first frame.
    for (int i = 0; i < 10 && world.activeSceneName() != scene; ++i) world.Frame(kFrameTime);
    if (world.activeSceneName() != scene) {
        result.cause = "the level did not load";
        return result;
    }
    result.loaded = true;
    const uint64_t maxFrames = uint64_t(setup.maxSeconds / kFrameTime);
    std::set<const Object*> seen;
    std::vector<Enemy*> robots;
    uint64_t frame = 0;
    int lastRoom = 1;
    bool hadBoss = false;
    EnemyController* roster = nullptr;
    int startPresses[kPowerCount] = {};
    bool counted = false;
    for (; frame < maxFrames; ++frame) {
        bot.Step();
        if (bot.played() && !counted) {
            counted = true;
            for (int i = 0; i < kPowerCount; ++i) startPresses[i] = PressesLeft(Power(i));
        }
        world.Frame(kFrameTime);
        roster = EnemyController::enemyManager.Get();
        if (!roster) break;
        if (PlayerBehavior* walker = FindObjectOfType<PlayerBehavior>())
            lastRoom = walker->idRoomIn;
        hadBoss |= roster->FindBoss() != nullptr;
        // Who took part, summoned robots included (twice a second is enough
        // to see each one: none lives shorter than that unseen).
        if (frame % 30 == 0)
            for (Enemy* e : FindObjectsOfType<Enemy>())
                if (seen.insert(e).second) ++result.robots[int(e->typeEnemy)];
        if (roster->levelWon() || roster->levelLost()) break;
        if (setup.stopAfterFrames > 0 && frame + 1 >= uint64_t(setup.stopAfterFrames)) break;
    }
    result.stateHash = HashWorldState(world);
    result.seconds = double(frame + 1) * kFrameTime;
    int rooms = 1;
    if (GameObject* path = GameObject::FindWithTag("Path"))
        for (Transform* c : path->transform().children())
            rooms += c->gameObject().CompareTag("CheckPoint");
    result.rooms = rooms;
    for (int i = 0; i < kPowerCount; ++i) {
        result.taps[i] = bot.taps()[i];
        if (counted) result.spent[i] = startPresses[i] - PressesLeft(Power(i));
    }
    if (roster && roster->levelWon()) {
        result.won = true;
        result.roomsCleared = rooms;
        result.cause = hadBoss ? "boss beaten" : "rooms cleared";
    } else {
        result.roomsCleared = lastRoom - 1;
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
                if (!nearest || d < best) {
                    nearest = e;
                    best = d;
                }
            }
            result.cause = std::string("caught by a ") +
                           (nearest ? KindName(nearest->typeEnemy) : "hostile") + " robot";
        } else {
            result.cause = "out of time";
        }
        if (bot.framesWithoutPower() > 0) result.cause += ", no power left";
    }
    return result;
}

}  // namespace zapper

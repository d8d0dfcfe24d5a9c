#include "core/LevelConfig.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/EventController.h"
#include "core/GameManager.h"
#include "core/StartPanel.h"
#include "core/SystemControll.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace zapper {

Ref<LevelConfig> LevelConfig::intance;

ZAPPER_DEFINE_COMPONENT(LevelConfig, [](FieldList<LevelConfig>& f) {
    f.Field("goToLevel", &LevelConfig::goToLevel);
    f.Field("sceneName", &LevelConfig::sceneName);
    f.Field("isGameMute", &LevelConfig::isGameMute);
    // Seconds between timed saves: an hour apart is no timed save at all.
    f.Field("autoSaveTime", &LevelConfig::autoSaveTime).Expect(0, 3600);
});

namespace {

constexpr std::string_view kLoadScene = "Load";
constexpr std::string_view kSampleScene = "Sample";
constexpr std::string_view kFirstLevel = "Level 1";
// Used in place of an autoSaveTime that is not above 0, which would rewrite
// (and sync) the save every frame.
constexpr float kFallbackAutoSaveTime = 5;

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The pieces of `name` between white-space characters; two separators in a
// row give an empty piece, so "Level  7" has "" as its second piece.
std::vector<std::string_view> SplitAtWhiteSpace(std::string_view name) {
    std::vector<std::string_view> pieces;
    size_t begin = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || IsSeparator(name[i])) {
            pieces.push_back(name.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    return pieces;
}

// The level number a scene name carries: its second piece read as a decimal
// 32-bit whole number with an optional sign ("Level 7" gives 7). Nothing
// when there is no second piece, or it is not such a number.
std::optional<int> LevelNumberOf(std::string_view sceneName) {
    std::vector<std::string_view> pieces = SplitAtWhiteSpace(sceneName);
    if (pieces.size() < 2) return std::nullopt;
    std::string_view digits = pieces[1];
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        if (digits.starts_with('-')) return std::nullopt;  // one sign only: not "+-7"
    }
    std::int32_t value = 0;
    const char* end = digits.data() + digits.size();
    auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// The start panel of the scene's panel controller; the restore calls it
// directly instead of relying on the controller having subscribed yet.
void ShowStartPanel() {
    if (StartPanel* ui = StartPanel::current.Get()) {
        ui->StartGame();
        return;
    }
    Log::Info("LevelConfig: no panel controller in scene \"" + SceneManager::ActiveSceneName() +
              "\"; no start panel to bring up");
}

}  // namespace

void LevelConfig::Awake() {
    intance = this;
}

void LevelConfig::Update() {
    // A level reached is saved as soon as it is up, not at the next
    // interval: a player who quits a few seconds into a new level comes back
    // to it, not to the one before.
    const std::string& active = SceneManager::ActiveSceneName();
    if (active != recordedScene && active != kSampleScene && active != kLoadScene) {
        recordedScene = active;
        SaveLevel();
        timer = 0;
        return;
    }
    float interval = autoSaveTime;
    if (!(interval > 0)) {
        if (!reportedBadInterval) {
            reportedBadInterval = true;
            Log::Error("LevelConfig on object '" + gameObject().name() +
                       "': autoSaveTime must be above 0 seconds, got " +
                       std::to_string(autoSaveTime) + "; the level is saved every " +
                       std::to_string(int(kFallbackAutoSaveTime)) + " seconds instead");
        }
        interval = kFallbackAutoSaveTime;
    }
    if (timer >= interval) {
        SaveLevel();
        timer = 0;
    } else {
        timer += Time::deltaTime();
    }
}

void LevelConfig::SaveLevel() {
    // "Load" is never a level to resume either: recording it (when a level
    // failed to load and the loader stayed up) would strand every later run
    // in the empty loader scene.
    const std::string& active = SceneManager::ActiveSceneName();
    if (active != kSampleScene && active != kLoadScene) sceneName = active;
    SystemControll::SaveLevel(*this);
}

void LevelConfig::GoToLevelIfAny(std::string_view name, std::string_view who) {
    if (LevelConfig* levels = intance.Get()) {
        levels->GoToLevel(name);
        return;
    }
    Log::Info(std::string(who) + ": no level configuration; \"" + std::string(name) +
              "\" is not loaded");
}

void LevelConfig::GoToLevel(std::string_view name) const {
    // A scene change is a moment the player already waits through: the saves
    // still on their way are on the disk before the next level starts.
    SystemControll::Flush();
    SceneManager::LoadScene(name);
    if (EventController* hub = EventController::eventManager.Get()) {
        hub->StartGameEvent();
        return;
    }
    Log::Info("LevelConfig: no event hub; the start-game event for \"" + std::string(name) +
              "\" is not raised");
}

void LevelConfig::LoadLevel() {
    if (SceneManager::ActiveSceneName() != kLoadScene) {
        ShowStartPanel();
        return;
    }
    if (!goToLevel.empty()) {
        GoToLevel(goToLevel);
        return;
    }
    std::optional<LevelData> save = SystemControll::LoadLevel();
    if (save && (!save->nameScene || save->nameScene->empty())) {
        Log::Error("Level save " + SystemControll::LevelPath().string() +
                   " names no scene; starting at \"" + std::string(kFirstLevel) + "\"");
        save.reset();
    }
    if (save && !World::Current().content().HasScene(*save->nameScene)) {
        // Loading it would fail and leave the empty loader up, and the
        // auto-save would write the same name back: every later start would
        // be stranded too. The save is corrected at once.
        Log::Error("Level save " + SystemControll::LevelPath().string() + " names scene \"" +
                   *save->nameScene + "\", which does not exist; starting at \"" +
                   std::string(kFirstLevel) + "\" and saving that instead");
        sceneName = kFirstLevel;
        isGameMute = save->isGameMute;
        GameManager::levelIndex = 1;
        SystemControll::SaveLevel(*this);
        save.reset();
    }
    if (!save) {
        GoToLevel(kFirstLevel);
        ShowStartPanel();
        return;
    }
    sceneName = *save->nameScene;
    isGameMute = save->isGameMute;
    GoToLevel(sceneName);
    ShowStartPanel();
    if (std::optional<int> number = LevelNumberOf(sceneName)) {
        GameManager::levelIndex = *number;
        return;
    }
    Log::Error("Level save " + SystemControll::LevelPath().string() + ": scene name \"" +
               sceneName + "\" has no level number as its second word (\"Level \" and a whole " +
               "number); the level number stays " + std::to_string(GameManager::levelIndex));
}

}  // namespace zapper

#include "app/EngineSetup.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/Bootstrapper.h"
#include "core/GameManager.h"
#include "levels/LevelGenerator.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"
#include "platform/render/Screen.h"
#include "platform/save/DataDirectory.h"
#include "platform/services/AdModule.h"
#include "platform/services/AdSettings.h"
#include "platform/services/Analytics.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/ui/UIModule.h"

namespace zapper {

namespace {

// The ad settings and the simulated network, once per process: a service
// already installed (a test's) is kept.
void InstallServices(const Options& options) {
    Analytics::SetLevelSource([] { return GameManager::levelIndex; });
    if (Ads::Service()) return;
    AdSettings settings = LoadAdSettings(AdSettingsFilePath());
    for (const std::string& problem : settings.problems) Log::Error(problem);
    for (const std::string& warning : settings.warnings) Log::Warning(warning);
    bool enabled = settings.adsEnabled;
    AdConfig::SetCurrent(std::move(settings));
    if (!enabled) return;  // no service: nothing is ever ready, play goes on
    SimulatedAdNetworkSettings network;
    network.seed = options.seed ? options.seed : 1;
    // Headless (and for screenshots) a shown ad closes itself after its
    // duration of real time; in the window the player closes it.
    network.autoClose = options.headless || options.screenshot.has_value();
    Ads::SetService(std::make_unique<SimulatedAdNetwork>(network));
}

}  // namespace

std::optional<DataFolderLock> ClaimDataFolder(const Options& options, std::string& error) {
    if (options.dataDir) SetDataDirectory(*options.dataDir);
    const std::filesystem::path folder = DataDirectory();
    std::optional<DataFolderLock> lock = DataFolderLock::Take(folder, error);
    if (lock) RemoveLeftoverTemporaryFiles(folder);
    return lock;
}

bool ConfigureEngine(World& world, const Options& options) {
    // "Level N" without a hand-made file comes from the generator.
    levels::InstallLevelGenerator();
    // Assets, tweens, animation and audio first: the asset store must exist
    // before anything reads content.
    AddMediaModules(world);
    // Headless runs and screenshots keep the silent, recording backend: they
    // must behave the same on every machine, sound card or not.
    if (!options.headless && !options.screenshot) UseOpenAlAudio(world);
    AddPhysicsAndInputModules(world);
    // The interface fills the screen draw list before the renderer draws it.
    AddUIModule(world);
    InstallServices(options);
    // After the interface: the ad service is pumped once the frame's input is
    // in, and the ad placeholder draws over the canvas.
    AddAdModule(world);
    Screen::SetSafeAreaInsets(
        {options.safeLeft, options.safeTop, options.safeRight, options.safeBottom});
    return true;
}

int AddStdoutLogSink() {
    return Log::AddSink([](const LogEntry& e) {
        std::printf("[%s] %s\n", LogLevelName(e.level), e.message.c_str());
        std::fflush(stdout);
    });
}

namespace {

// "Load, Level 1 to Level 999999999": what --scene can name.
std::string ScenesThereAre(const Content& content) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(content.root() + "/scenes", ec)) {
        const std::filesystem::path& p = entry.path();
        if (p.extension() == ".json" && !levels::LevelNumber(p.stem().string()))
            names.push_back(p.stem().string());
    }
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& n : names) text += "\"" + n + "\"" + (n == names.back() ? " " : ", ");
    return text + "and the levels \"Level 1\" to \"Level " +
           std::to_string(levels::kMaxLevelNumber) + "\"";
}

}  // namespace

bool StartFirstScene(World& world, const Options& options, std::string& error) {
    if (!world.content().HasScene(options.scene)) {
        error = "there is no scene \"" + options.scene + "\"; the scenes are " +
                ScenesThereAre(world.content());
        return false;
    }
    if (!world.LoadFirstScene(options.scene, &Bootstrapper::Execute)) {
        error = "the first scene \"" + options.scene + "\" did not load (see the log above)";
        return false;
    }
    if (!GameManager::intance) {
        error = "no game manager (the \"GameManager\" template is missing or broken)";
        return false;
    }
    return true;
}

}  // namespace zapper

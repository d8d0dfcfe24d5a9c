#include "app/EngineSetup.h"

#include <cstdio>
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

bool StartFirstScene(World& world, const Options& options, std::string& error) {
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

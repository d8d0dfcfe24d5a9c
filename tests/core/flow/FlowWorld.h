#pragma once
// A world for the game-flow tests: the game's real content (its GameManager
// template), scenes of the test's own registered in memory, and a data folder
// of its own for the saves. The class-wide instances and the level number
// outlive worlds, so they are reset on the way in and out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Bootstrapper.h"
#include "core/EventController.h"
#include "core/GameManager.h"
#include "core/LevelConfig.h"
#include "core/PlayerConfig.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/save/DataDirectory.h"
#include "platform/services/Device.h"
#include "tests/platform/save/SaveTestSupport.h"
#include "ui/UIController.h"

namespace zapper::testing {

inline void ResetFlowStatics() {
    GameManager::intance = nullptr;
    GameManager::levelIndex = 1;
    LevelConfig::intance = nullptr;
    PlayerConfig::intance = nullptr;
    UIController::instance = nullptr;
    EventController::eventManager = nullptr;
}

// The game manager template as shipped, for tests that change one value.
inline Json ShippedGameManagerTemplate() {
    return World::Current().content().Template("GameManager");
}

// The first component of `type` in a template document.
inline Json& ComponentIn(Json& document, const std::string& type) {
    for (Json& c : document["components"])
        if (c["type"] == type) return c;
    ADD_FAILURE() << "the template has no " << type;
    static Json none;
    return none;
}

class FlowTest : public ::testing::Test {
  protected:
    FlowTest() : world(ZAPPER_CONTENT_DIR) {
        SetDataDirectory(data.path());
        ResetFlowStatics();
    }
    ~FlowTest() override {
        ResetFlowStatics();
        SetDataDirectory({});
        Device::SetReachabilityOverride(std::nullopt);
    }

    // Loads `scene` as the first scene, as the game starts, and runs one
    // frame: the game manager's start step has run once this returns.
    void StartIn(const std::string& scene, double frameTime = 1.0 / 60.0) {
        ASSERT_TRUE(world.LoadFirstScene(scene, &Bootstrapper::Execute))
            << "errors logged: " << ::testing::PrintToString(Messages(LogLevel::Error));
        ASSERT_TRUE(GameManager::intance);
        world.Frame(frameTime);
    }

    // The messages at `level`, in order.
    std::vector<std::string> Messages(LogLevel level) const {
        std::vector<std::string> out;
        for (const LogEntry& e : log.Entries())
            if (e.level == level) out.push_back(e.message);
        return out;
    }

    TempFolder data;
    CapturingLogSink log;
    World world;
};

}  // namespace zapper::testing

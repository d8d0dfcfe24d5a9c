#pragma once
// A world for the interface tests: the flow tests' world (the real game
// manager template, a data folder of its own) with the media, physics, input
// and UI modules, a level scene built around one instance of the shipped
// "Canvas" template, and a finger that presses canvas buttons through the
// input module only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ADS.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputModule.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIModule.h"
#include "progression/ClearRoomPanal.h"
#include "progression/ShoppingSystem.h"
#include "tests/core/flow/FlowWorld.h"
#include "ui/VibrationInput.h"

namespace zapper::testing {

inline void ResetUiStatics() {
    ClearRoomPanal::intance = nullptr;
    ShoppingSystem::intance = nullptr;
    ADS::interstitialBtnName.clear();
    ADS::rewardedBtnName.clear();
    ADS::idSkin = 0;
    VibrationInput::isVibrat = false;
}

// A hub, the canvas, and `extra` objects.
// The extra objects are a vector, not a Json: `{RosterObject()}` as a Json
// is the object itself to clang and an array of it to gcc.
inline Json CanvasScene(std::vector<Json> extra = {}) {
    Json objects = {{{"name", "Hub"}, {"components", {{{"type", "EventController"}}}}},
                    {{"template", "Canvas"}}};
    for (Json& o : extra) objects.push_back(std::move(o));
    return {{"objects", objects}};
}

inline Json RosterObject() {
    return {{"name", "Roster"}, {"components", {{{"type", "EnemyController"}}}}};
}

class UiTest : public FlowTest {
  protected:
    UiTest() {
        ResetUiStatics();
        Screen::SetResolution(1080, 1920);
        AddMediaModules(world);
        AddPhysicsAndInputModules(world);
        AddUIModule(world);
    }
    ~UiTest() override {
        ResetUiStatics();
        Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    // Plays "Level n": the first scene of the run, or, once the game runs,
    // loaded the way the game loads a level (GoToLevel). Then lets the start
    // panel's buttons fly in.
    void StartLevel(int n, Json scene = CanvasScene()) {
        GameManager::levelIndex = n;
        const std::string name = "Level " + std::to_string(n);
        world.content().AddScene(name, std::move(scene));
        if (LevelConfig* levels = LevelConfig::intance.Get()) {
            levels->GoToLevel(name);
            world.Frame(1.0 / 60.0);
        } else {
            StartIn(name);
        }
        ASSERT_EQ(SceneManager::ActiveSceneName(), name);
        Wait(0.6);
    }

    // An object by its path from the canvas ("Start/Play").
    GameObject& At(const std::string& path) {
        GameObject* at = world.FindByName("Canvas");
        size_t begin = 0;
        while (at && begin <= path.size()) {
            size_t end = path.find('/', begin);
            if (end == std::string::npos) end = path.size();
            const std::string name = path.substr(begin, end - begin);
            GameObject* next = nullptr;
            for (Transform* c : at->transform().children())
                if (c->gameObject().name() == name) next = &c->gameObject();
            at = next;
            begin = end + 1;
        }
        if (!at) {
            ADD_FAILURE() << "no object Canvas/" << path;
            return world.CreateObject("missing");
        }
        return *at;
    }
    bool Up(const std::string& path) { return At(path).activeInHierarchy(); }

    // The centre of an element on the screen, in pixels.
    Vector2 ScreenCentre(const std::string& path) {
        RectTransform* rect = At(path).GetComponent<RectTransform>();
        if (!rect) {
            ADD_FAILURE() << path << " has no rectangle";
            return {};
        }
        Vector2 corners[4];
        rect->GetScreenCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    }

    // Presses and releases the pointer on an element, as a finger would,
    // and lets a few frames pass.
    void Press(const std::string& path, int framesAfter = 2) {
        InputModule& input = *world.GetModule<InputModule>();
        input.QueueMouseMove(ScreenCentre(path));
        world.Frame(1.0 / 60.0);
        input.QueueMouseDown(0);
        world.Frame(1.0 / 60.0);
        input.QueueMouseUp(0);
        world.RunFrames(framesAfter + 1);
    }

    // Seconds of play at 60 frames a second.
    void Wait(double seconds) { world.RunFrames(int(seconds * 60 + 0.5)); }

    int InfoLinesWith(const std::string& part) const { return log.Count(LogLevel::Info, part); }
};

}  // namespace zapper::testing

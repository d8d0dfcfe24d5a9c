/*
 * Fixture base for tests that need a whole interface in a world. Its constructor sizes the static
 * Screen and installs the modules in the world; tests then build a canvas, hang elements, images
 * and buttons under it, and run frames before reading the draw list or the click counters. The
 * helpers return references to components living in the world, so these are good only while their
 * objects exist.
 */
#pragma once
// A world with input, physics, taps, tweens and the UI module, a canvas
// built in code, and taps injected the way the window front end feeds them.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputModule.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIModule.h"

namespace zapper::testing {

class UITest : public ::testing::Test {
  protected:
    UITest() {
        Screen::SetResolution(1080, 1920);
        AddMediaModules(world);
        AddPhysicsAndInputModules(world);
        AddUIModule(world);
        DrawList2D::Of(world);
    }
    // Screen is static and outlives the fixture, so a test that picks another size, such as 540 x
    // 960, would otherwise hand it on to the next one.
    ~UITest() override { Screen::SetResolution(1080, 1920); }

    InputModule& input() { return *world.GetModule<InputModule>(); }
    UIModule& ui() { return *world.GetModule<UIModule>(); }
    DrawList2D& drawn() { return DrawList2D::Of(world); }

    Canvas& MakeCanvas(const std::string& name = "Canvas") {
        GameObject& o = world.CreateObject(name);
        o.AddComponent<RectTransform>();
        return o.AddComponent<Canvas>();
    }
    // A child element: size, local position, optional anchors and pivot.
    RectTransform& Element(GameObject& parent, const std::string& name, Vector2 size,
                           Vector2 position = {}, Vector2 anchorMin = {0.5f, 0.5f},
                           Vector2 anchorMax = {0.5f, 0.5f}, Vector2 pivot = {0.5f, 0.5f}) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetParent(&parent.transform(), false);
        o.transform().SetLocalPosition({position.x, position.y, 0});
        auto& rt = o.AddComponent<RectTransform>();
        // With both anchors at one point, as by default, this is the element's full size: {400,
        // 200} at half scale covers 200 x 100 pixels.
        rt.sizeDelta = size;
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.pivot = pivot;
        return rt;
    }
    Image& ImageOn(RectTransform& rt, Color c = Color::white()) {
        auto& image = rt.gameObject().AddComponent<Image>();
        image.color = c;
        return image;
    }
    UIButton& ButtonOn(RectTransform& rt, int& clicks) {
        ImageOn(rt);
        auto& b = rt.gameObject().AddComponent<UIButton>();
        // The listener keeps a reference to the caller's counter, which must therefore outlive the
        // last click.
        b.AddListener([&clicks] { ++clicks; });
        return b;
    }

    // Pointer there, press, release: three frames, then one more.
    void Tap(Vector2 at) {
        input().QueueTap(at);
        world.RunFrames(4);
    }
    void Frame() { world.Frame(1.0 / 60); }

    World world;
};

}  // namespace zapper::testing

#pragma once
// The canvases of a world: pointer presses and clicks (frame phase 3), the
// current selection, and drawing into the screen draw list (phase 10).
//
// - Layout, drawing and taps walk each canvas's objects in hierarchy order,
//   parents before children; later is on top. Inactive objects and disabled
//   graphics are neither drawn nor hit.
// - When the main pointer goes down, the topmost raycast-target graphic under
//   it takes the press (see Graphic.h and UIButton.h); that press never reaches
//   the world's colliders. The nearest interactable button on its object or
//   above becomes the selection and clicks if the pointer comes up over it
//   again. A press on another element of the canvas clears the selection; a
//   press that misses the canvas (on the world, or on something drawn
//   outside it) leaves it as it is, so the selection is the last element
//   pressed on the interface.
// - Headless the draw list fills the same way, so tests read what would be
//   drawn, unless the world's list is not wanted (DrawList2D.h). Steady
//   frames allocate nothing.
//
// Add the module when the world is set up, before the renderer's module
// (AddUIModule); a canvas enabled in a world without one adds it.
#include <cstdint>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/input/TapFilter.h"
#include "platform/text/Font.h"
#include "platform/ui/Affine2D.h"
#include "platform/ui/RectTransform.h"

namespace zapper {

class UIButton;
class Canvas;
class GameObject;
class Graphic;

class UIModule final : public EngineModule, public ITapFilter {
  public:
    // The module of `world`, added to it on first use.
    static UIModule& Of(World& world);

    void Taps(World& world) override;
    void EndFrame(World& world) override;
    bool ClaimsPointer(Vector2 screenPoint) override;

    // The topmost raycast-target graphic under a screen point, or null.
    Graphic* Raycast(Vector2 screenPoint);
    // The button a press at that point would go to (interactable or not), or null.
    UIButton* ButtonAt(Vector2 screenPoint);

    // The element last pressed (a button), or null.
    GameObject* selected() const;
    void SetSelected(GameObject* object);

    // Canvases register themselves while enabled.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

  private:
    // One element of a canvas, as laid out this frame; pointers are good
    // for the current call only.
    struct Node {
        GameObject* object = nullptr;
        Graphic* graphic = nullptr;  // the object's first enabled graphic
        Rect rect;                   // own space, pivot at the origin
        Affine2D toScreen;           // own space -> screen pixels
        float alpha = 1;             // product of the canvas groups above and on it
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // Lays out every enabled canvas into nodes_, in drawing order.
    void Layout();
    void Draw(World& world);
    void LayoutChildren(GameObject& parent, const Node& parentNode);
    void Press(Vector2 point, uint64_t frame);
    UIButton* ButtonOf(GameObject* object) const;
    int HitIndex(Vector2 point) const;  // index into nodes_ of the topmost hit graphic, or -1

    std::vector<Ref<Canvas>> canvases_;  // in the order they were enabled
    std::vector<Canvas*> sorted_;        // scratch, this call only
    std::vector<Node> nodes_;
    std::vector<GlyphQuad> glyphs_;
    Ref<GameObject> selected_;
    Ref<UIButton> pressed_;
    uint64_t pressFrame_ = ~uint64_t(0);  // input frame whose press has been handled
    bool pressClaimed_ = false;
};

// Adds the UI module to a fresh world if it lacks one.
void AddUIModule(World& world);

// The element last pressed, read by components that act on which button led
// to them; over the current world.
namespace EventSystem {
GameObject* currentSelectedGameObject();
void SetSelectedGameObject(GameObject* object);
}  // namespace EventSystem

}  // namespace zapper

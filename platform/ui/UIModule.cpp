/*
 * Flattens the canvases registered with a world into a list of nodes in drawing order, and uses
 * that list both for hit tests and for drawing. Layout rebuilds it, HitIndex reads it from the
 * back so that what is drawn last is hit first, and Draw reads it from the front. Nodes hold raw
 * pointers, so code that reads them runs Layout earlier in the same call. Press records what the
 * pointer went down on, whether ClaimsPointer or Taps gets there first, and Taps turns the later
 * release into a click.
 */
#include "platform/ui/UIModule.h"

#include <memory>

#include "platform/core/RefList.h"
#include "platform/core/World.h"
#include "platform/input/InputModule.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicMesh.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/detail/UILayout.h"

namespace zapper {

namespace {
// A disabled group counts as no group: its alpha, its flags and its ignoreParentGroups have no
// effect.
const CanvasGroup* EnabledGroup(const GameObject& object) {
    const CanvasGroup* g = object.GetComponent<CanvasGroup>();
    return g && g->enabled() ? g : nullptr;
}
}  // namespace

UIModule& UIModule::Of(World& world) {
    if (auto* m = world.GetModule<UIModule>()) return *m;
    return world.AddModule(std::make_unique<UIModule>());
}

void AddUIModule(World& world) {
    UIModule::Of(world);
}

void UIModule::Register(Canvas& canvas) {
    AddOnce(canvases_, canvas);
}

void UIModule::Unregister(Canvas& canvas) {
    RemoveFrom(canvases_, canvas);
}

void UIModule::Layout() {
    nodes_.clear();
    sorted_.clear();
    // Drop canvases that are gone; keep the enabling order of the rest.
    size_t kept = 0;
    // Compacts in place: from [A, gone, C], C moves to slot 1 and kept ends at 2.
    for (size_t i = 0; i < canvases_.size(); ++i)
        if (canvases_[i].Get()) canvases_[kept++] = canvases_[i];
    canvases_.resize(kept);
    for (const auto& ref : canvases_) {
        Canvas* c = ref.Get();
        // A canvas below another enabled canvas is reached by the walk from the outer one;
        // starting from it as well would list its objects twice.
        if (!c->isActiveAndEnabled() || !detail::IsCanvasRoot(c->gameObject())) continue;
        sorted_.push_back(c);
    }
    // Few canvases: an insertion sort keeps equal orders stable and needs no buffer.
    for (size_t i = 1; i < sorted_.size(); ++i)
        for (size_t j = i; j > 0 && sorted_[j]->sortingOrder < sorted_[j - 1]->sortingOrder; --j)
            std::swap(sorted_[j], sorted_[j - 1]);

    for (Canvas* canvas : sorted_) {
        Node root;
        root.object = &canvas->gameObject();
        root.graphic = root.object->GetEnabledComponent<Graphic>();
        root.rect = detail::CanvasRect(*canvas);
        root.toScreen = detail::CanvasToScreenMap(*canvas);
        // The walk starts at this object, so a group above the canvas root does not affect these
        // nodes.
        if (const CanvasGroup* g = EnabledGroup(*root.object)) {
            root.alpha = g->alpha();
            root.interactable = g->interactable;
            root.blocksRaycasts = g->blocksRaycasts;
        }
        nodes_.push_back(root);
        LayoutChildren(*root.object, root);
    }
}

void UIModule::LayoutChildren(GameObject& parent, const Node& parentNode) {
    const auto& children = parent.transform().children();
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject& object = children[i]->gameObject();
        // Skipping the object skips its whole subtree, whatever the children's own active flags
        // say.
        if (!object.activeSelf()) continue;
        Node node;
        node.object = &object;
        node.graphic = object.GetEnabledComponent<Graphic>();
        // PlaceInParent also fills node.rect. Its map goes from child to parent space, so the
        // parent's map to the screen must stand on the left.
        node.toScreen =
            parentNode.toScreen * detail::PlaceInParent(object, parentNode.rect, node.rect);
        node.alpha = parentNode.alpha;
        node.interactable = parentNode.interactable;
        node.blocksRaycasts = parentNode.blocksRaycasts;
        // Alphas multiply: 0.5 under a parent at 0.5 gives 0.25, or 0.5 if the group ignores its
        // parents. A flag switched off stays off further down until a group ignores its parents.
        if (const CanvasGroup* g = EnabledGroup(object)) {
            if (g->ignoreParentGroups) {
                node.alpha = 1;
                node.interactable = node.blocksRaycasts = true;
            }
            node.alpha *= g->alpha();
            node.interactable = node.interactable && g->interactable;
            node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
        }
        nodes_.push_back(node);
        // `node` is a copy: the vector may move while the children are added.
        LayoutChildren(object, node);
    }
}

int UIModule::HitIndex(Vector2 point) const {
    for (size_t i = nodes_.size(); i-- > 0;) {
        const Node& n = nodes_[i];
        // Neither interactable nor alpha is tested, so a button that cannot click still takes the
        // press, and so does a fully transparent graphic.
        if (!n.graphic || !n.graphic->raycastTarget || !n.blocksRaycasts) continue;
        Affine2D inverse;
        if (!n.toScreen.Inverse(inverse)) continue;
        // Taking the point into the element's own space lets a plain rectangle test serve rotated
        // and scaled elements too.
        if (n.rect.Contains(inverse.Apply(point))) return int(i);
    }
    return -1;
}

// The root test comes after the button test, so a button on the canvas root itself is found but
// one above it is not.
UIButton* UIModule::ButtonOf(GameObject* object) const {
    for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        if (UIButton* b = t->gameObject().GetEnabledComponent<UIButton>()) return b;
        if (detail::IsCanvasRoot(t->gameObject())) break;
    }
    return nullptr;
}

Graphic* UIModule::Raycast(Vector2 screenPoint) {
    Layout();
    int i = HitIndex(screenPoint);
    return i < 0 ? nullptr : nodes_[size_t(i)].graphic;
}

UIButton* UIModule::ButtonAt(Vector2 screenPoint) {
    Layout();
    int i = HitIndex(screenPoint);
    return i < 0 ? nullptr : ButtonOf(nodes_[size_t(i)].object);
}

void UIModule::Press(Vector2 point, uint64_t frame) {
    // ClaimsPointer and Taps can both arrive in one input frame; the first result stands, even if
    // the layout has changed in between.
    if (pressFrame_ == frame) return;
    pressFrame_ = frame;
    Layout();
    int i = HitIndex(point);
    pressClaimed_ = i >= 0;
    UIButton* button = i < 0 ? nullptr : ButtonOf(nodes_[size_t(i)].object);
    // Stored even when null, so a press that misses the interface forgets an earlier button.
    pressed_ = button;
    if (i < 0) return;  // not a press on the interface: the selection stays
    // Pressing any other element than an interactable button clears it.
    selected_ = button && button->IsInteractable() ? &button->gameObject() : nullptr;
}

bool UIModule::ClaimsPointer(Vector2 screenPoint) {
    World* world = World::CurrentOrNull();
    InputModule* input = world ? world->GetModule<InputModule>() : nullptr;
    // Only the main pointer's own press is recorded. A query for another point, or on a frame
    // without a press, is a plain hit test and leaves the press and the selection alone.
    if (input && input->buttonDown(0) && input->pointerPosition() == screenPoint) {
        Press(screenPoint, input->frame());
        return pressClaimed_;
    }
    Layout();
    return HitIndex(screenPoint) >= 0;
}

void UIModule::Taps(World& world) {
    InputModule* input = world.GetModule<InputModule>();
    if (!input) return;
    Vector2 pointer = input->pointerPosition();
    // Down is handled before up, so a press and release within one frame still click.
    if (input->buttonDown(0)) Press(pointer, input->frame());
    if (!input->buttonUp(0)) return;
    UIButton* button = pressed_.Get();
    // Reset before the checks, so a release that does not click also ends the press.
    pressed_.Reset();
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return;
    // A touch the system cancelled (a call coming in, say) is no click.
    bool ended = false, cancelled = false;
    for (const Touch& t : input->touches()) {
        ended = ended || t.phase == TouchPhase::Ended;
        cancelled = cancelled || t.phase == TouchPhase::Canceled;
    }
    // With no touches listed both flags stay false and the click goes ahead; one ended touch
    // outweighs a cancelled one.
    if (cancelled && !ended) return;
    // Hit-tests afresh at the release point. Click comes last because a handler may change the
    // scene; neither the button nor the nodes are read after it.
    if (ButtonAt(pointer) == button) button->Click();
}

void UIModule::EndFrame(World& world) {
    // Taps and hit tests lay the canvas out for themselves.
    if (!DrawList2D::Of(world).wanted) return;
    Layout();
    Draw(world);
}

void UIModule::Draw(World& world) {
    DrawList2D& list = DrawList2D::Of(world);
    InputModule* input = world.GetModule<InputModule>();
    UIButton* held = input && input->button(0) ? pressed_.Get() : nullptr;
    for (const Node& n : nodes_) {
        if (!n.graphic || n.alpha <= 0) continue;
        GraphicMesh mesh;
        // Only a button on the graphic's own object tints it. The disabled colour wins over the
        // pressed one if the button stops being interactable while held.
        if (const UIButton* b = n.object->GetComponent<UIButton>(); b && b->enabled())
            mesh.tint = !b->IsInteractable() ? b->disabledColor
                        : b == held          ? b->pressedColor
                                             : b->normalColor;
        mesh.rect = n.rect;
        mesh.toScreen = n.toScreen;
        mesh.groupAlpha = n.alpha;
        mesh.list = &list;
        mesh.glyphs = &glyphs_;
        n.graphic->Populate(mesh);
    }
}

GameObject* UIModule::selected() const {
    return selected_.Get();
}

void UIModule::SetSelected(GameObject* object) {
    selected_ = object;
}

namespace EventSystem {

GameObject* currentSelectedGameObject() {
    World* world = World::CurrentOrNull();
    UIModule* ui = world ? world->GetModule<UIModule>() : nullptr;
    return ui ? ui->selected() : nullptr;
}

// Unlike the getter, this adds a UI module to a world that has none, even when passed null.
void SetSelectedGameObject(GameObject* object) {
    if (World* world = World::CurrentOrNull()) UIModule::Of(*world).SetSelected(object);
}

}  // namespace EventSystem

}  // namespace zapper

/*
 * Publishes the level's remote in Awake, then in Start gathers the buttons and fixes the two
 * heights it moves between. EnableButtons and DisableButtons each pair a collider switch with a
 * slide, and both rely on Start having run: before it the button list is empty and the raised
 * height is 0.
 */
#include "player/RemoteBehavior.h"

#include "core/SkillButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/MeshCollider.h"

namespace zapper {

Ref<RemoteBehavior> RemoteBehavior::intance;

ZAPPER_DEFINE_COMPONENT(RemoteBehavior, [](FieldList<RemoteBehavior>& f) {
    f.Field("isTesting", &RemoteBehavior::isTesting);
    f.Field("loweredDrop", &RemoteBehavior::loweredDrop);
});

void RemoteBehavior::Awake() {
    intance = this;
    current = this;
}

void RemoteBehavior::Start() {
    buttons.clear();
    for (SkillButton* b : FindObjectsOfType<SkillButton>()) buttons.emplace_back(b);
    // Read before the remote is lowered below, so it is the scene's own height: at 1.0 with a drop
    // of 0.4 the remote starts at 0.6 and later rises back to 1.0.
    raisedY_ = transform().localPosition().y;
    if (!isTesting) {
        SetButtonColliders(false);
        Vector3 p = transform().localPosition();
        transform().SetLocalPosition({p.x, raisedY_ - loweredDrop, p.z});
    }
    ani = GetComponent<Animation>();
}

void RemoteBehavior::EnableButtons() {
    SetButtonColliders(true);
    Hold(true);
}
void RemoteBehavior::DisableButtons() {
    SetButtonColliders(false);
    Hold(false);
}

void RemoteBehavior::Hold(bool raised) {
    if (loweredDrop <= 0) return;
    // Ends a slide still under way, so that two tweens do not drive the height at once.
    move_.Kill();
    move_ = Tween::MoveLocalY(Ref<GameObject>(&gameObject()),
                              raised ? raisedY_ : raisedY_ - loweredDrop, 0.35f)
                .SetEase(raised ? Ease::OutBack : Ease::OutCubic);
}

void RemoteBehavior::SetButtonColliders(bool on) {
    for (const Ref<SkillButton>& ref : buttons) {
        SkillButton* b = ref.Get();
        if (!b) continue;
        // A button without a mesh collider cannot be switched; content gives each one.
        if (auto* collider = b->GetComponent<MeshCollider>()) collider->SetEnabled(on);
    }
}

}  // namespace zapper

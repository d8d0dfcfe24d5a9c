#include "player/RemoteBehavior.h"

#include "core/SkillButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/MeshCollider.h"

namespace zapper {

Ref<RemoteBehavior> RemoteBehavior::intance;

ZAPPER_DEFINE_COMPONENT(RemoteBehavior, [](FieldList<RemoteBehavior>& f) {
    f.Field("isTesting", &RemoteBehavior::isTesting);
});

void RemoteBehavior::Awake() {
    intance = this;
    current = this;
}

void RemoteBehavior::Start() {
    buttons.clear();
    for (SkillButton* b : FindObjectsOfType<SkillButton>()) buttons.emplace_back(b);
    if (!isTesting) SetButtonColliders(false);
    ani = GetComponent<Animation>();
}

void RemoteBehavior::EnableButtons() {
    SetButtonColliders(true);
}
void RemoteBehavior::DisableButtons() {
    SetButtonColliders(false);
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

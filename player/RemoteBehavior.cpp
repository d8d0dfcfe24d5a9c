#include "player/RemoteBehavior.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/MeshCollider.h"
#include "powers/Button.h"

namespace zapper {

Ref<RemoteBehavior> RemoteBehavior::intance;

ZAPPER_DEFINE_COMPONENT(RemoteBehavior, [](FieldList<RemoteBehavior>& f) {
    f.Field("isTesting", &RemoteBehavior::isTesting);
});

void RemoteBehavior::Awake() {
    intance = this;
}

void RemoteBehavior::Start() {
    buttons.clear();
    for (Button* b : FindObjectsOfType<Button>()) buttons.emplace_back(b);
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
    for (const Ref<Button>& ref : buttons) {
        Button* b = ref.Get();
        if (!b) continue;
        // A button without a mesh collider cannot be switched; content gives each one.
        if (auto* collider = b->GetComponent<MeshCollider>()) collider->SetEnabled(on);
    }
}

}  // namespace zapper

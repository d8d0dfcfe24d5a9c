/*
 * Turns a tap into at most one use of a power. The beam's last record supplies the target, the
 * press budget and the lock decide whether the tap goes on, and the remote's animation player and
 * the key's material show the outcome. A derived power can call AimedForPress and act only on a
 * non-null result; a tap without a robot ends in a cue instead.
 */
#include "powers/Button.h"

#include "core/SoundPlayer.h"
#include "enemies/Enemy.h"
#include "platform/animation/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/services/Vibration.h"
#include "player/RayBehavior.h"
#include "player/RemoteBehavior.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(Button, [](FieldList<Button>& f) {
    f.Field("numCanPress", &Button::numCanPress);
    f.Field("nameBtn", &Button::nameBtn);
    f.Field("isEnable", &Button::isEnable);
    f.Field("isVibratAble", &Button::isVibratAble);
});

void Button::SetSkillEnabled(bool enable) {
    isEnable = enable;
    EnableButton();
}

void Button::Awake() {
    ray = GameObject::FindWithTag("Ray");
}

GameObject* Button::GetHitObjectInfor() const {
    GameObject* beam = ray.Get();
    RayBehavior* rayBehavior = beam ? beam->GetComponent<RayBehavior>() : nullptr;
    // A cast that misses clears isHit but leaves the old hitInfo in place, so the flag has to be
    // checked before the collider is used.
    if (!rayBehavior || !rayBehavior->isHit) return nullptr;
    Collider* collider = rayBehavior->hitInfo.collider();
    return collider ? &collider->gameObject() : nullptr;
}

bool Button::CanPress() {
    if (numCanPress <= 0) return false;
    --numCanPress;
    return true;
}

void Button::Vibrat() {
    if (isVibratAble) Device::Vibrate();
}

void Button::OnTap() {
    Vibrat();
    // Replaces whatever name the scene gave, so the clip has to be named like this object.
    nameBtn = gameObject().name();
    if (RemoteBehavior* remote = RemoteBehavior::intance.Get())
        if (Animation* ani = remote->ani.Get()) ani->Play(nameBtn);
}

void Button::EnableButton() {
    SetShader(isEnable ? "Unlit/Texture" : "Standard");
    if (Transform* lock = transform().Find("Lock")) lock->gameObject().SetActive(!isEnable);
}

void Button::NoTargetCue(bool vibrate) {
    PlaySound("NoTarget");
    if (vibrate) Vibrat();
    if (!flashing_) StartCoroutine(Flash());
}

Routine Button::Flash() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) co_return;
    // Set only after the renderer check, so a button without a renderer does not stay marked as
    // flashing. It also keeps a second flash from reading the red as the key's own colour.
    flashing_ = true;
    const Color own = renderer->material().color;
    renderer->material().color = Color{1, 0.15f, 0.1f, own.a};
    co_await WaitForSeconds(0.15);
    renderer->material().color = own;
    flashing_ = false;
}

GameObject* Button::AimedForPress(bool checksEnable) {
    // Only robots are aimed at: an object without the enemy component that
    // the beam recorded anyway counts as nothing aimed.
    GameObject* aimed = GetHitObjectInfor();
    if (!aimed || !aimed->GetComponent<Enemy>()) {
        NoTargetCue();
        return nullptr;
    }
    if (!CanPress()) return nullptr;
    if (checksEnable && !isEnable) return nullptr;
    // The qualified name matters: a plain OnTap() would dispatch to the derived power, which calls
    // this method again and would recurse.
    Button::OnTap();
    return GetHitObjectInfor();
}

void Button::PlaySound(std::string_view name) {
    SoundPlayer::PlayCurrent(name);
}

void Button::SetShader(std::string_view shaderName) {
    if (auto* renderer = GetComponent<MeshRenderer>())
        renderer->material().shader = Shader::Find(shaderName);
}

}  // namespace zapper

/*
 * Runs its own tap order instead of AimedForPress: feedback comes first, then the target, the
 * budget and the switch itself, and the press is counted only after the robot has been switched.
 * The label and the shader follow that count.
 */
#include "powers/OnOffButton.h"

#include "enemies/Enemy.h"
#include "enemies/TvNormal.h"
#include "platform/core/GameObject.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(OnOffButton, [](FieldList<OnOffButton>& f) {
    f.Field("numTxt", &OnOffButton::numTxt);
    f.Field("maxCanPress", &OnOffButton::maxCanPress);
});

void OnOffButton::Start() {
    nameBtn = gameObject().name();
    WriteCount();
}

bool OnOffButton::CanPress() {
    if (numCanPress <= 0) return false;
    SetShader("Unlit/Texture");
    return true;
}

std::string OnOffButton::CountText() const {
    return std::to_string(numCanPress) + "/" + std::to_string(maxCanPress);
}

void OnOffButton::WriteCount() {
    if (Text3D* label = numTxt.Get()) label->text = CountText();
}

void OnOffButton::OnTap() {
    Button::OnTap();
    GameObject* robot = GetHitObjectInfor();
    auto* enemy = robot ? robot->GetComponent<Enemy>() : nullptr;
    if (!enemy) {
        NoTargetCue(false);  // the feedback above has vibrated already
        return;
    }
    if (!CanPress()) return;
    PlaySound("on_off");
    // A speaker cannot be switched: the label is rewritten, the count stays.
    if (enemy->typeEnemy != TypeEnemy::Speaker) {
        // This return and the next come after the sound but before the count, so the tap costs no
        // press.
        if (robot->CompareTag("Dead")) return;
        auto* tv = robot->GetComponent<TvNormal>();
        // Refuses only a running ally; one that is switched off passes and is turned on below.
        if (tv && tv->status == Status::Ally && !enemy->isOff) return;
        if (!enemy->isOff)
            enemy->Dead();
        else
            enemy->TurnOn();
        --numCanPress;
        // CanPress has just given the unlocked look, so the last press has to take it back: from
        // 1/3 the label goes to 0/3 and the key looks locked.
        if (numCanPress <= 0) SetShader("Standard");
    }
    WriteCount();
}

}  // namespace zapper

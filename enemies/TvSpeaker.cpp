/*
 * Keeps the speaker robot hostile and noisy: Start applies the mood before it starts the noise,
 * Update does nothing but move the robot, and Dead silences and hides the noise before the base
 * class's death steps.
 */
#include "enemies/TvSpeaker.h"

#include "platform/core/GameObject.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(TvSpeaker,
                        [](FieldList<TvSpeaker>& f) { f.Field("soundVFX", &TvSpeaker::soundVFX); });

void TvSpeaker::Start() {
    AllStatus();
    PlaySound("EnemySpeaker");
    SubscribeToLose();
}

void TvSpeaker::Update() {
    Movement();
}

void TvSpeaker::AllStatus() {
    if (status != Status::Enemy) return;
    targetPoint = PlayerPosition(targetPoint);
    PlaySound("default");
    ChangeStatus(targetPoint, defaultSpeed, 2, "Enemy");
}

void TvSpeaker::Dead() {
    StopSound("EnemySpeaker");
    if (GameObject* vfx = soundVFX.Get()) vfx->SetActive(false);
    TvNormal::Dead();
}

}  // namespace zapper

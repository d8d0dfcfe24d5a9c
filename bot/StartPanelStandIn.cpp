/*
 * Replays the start panel's effects in two one-time steps: Step counts frames and then stops the
 * robots, and Play starts the level. Play does nothing until that freeze has happened, so Step
 * must have run often enough first.
 */
#include "bot/StartPanelStandIn.h"

#include "core/PlayerConfig.h"
#include "core/SystemControll.h"
#include "enemies/Boss.h"
#include "enemies/EnemyController.h"
#include "platform/core/GameObject.h"
#include "player/RemoteBehavior.h"
#include "ui/VibrationInput.h"

namespace zapper {

namespace {
constexpr int kFreezeFrames = 18;  // 0.3 s at 60 frames a second
}

void StartPanelStandIn::Step() {
    // The first 17 calls return here and the 18th freezes.
    if (frozen_ || ++frames_ < kFreezeFrames) return;
    if (EnemyController* roster = EnemyController::enemyManager.Get()) roster->DisableAllEnemy();
    // Set even when there is no roster, so a missing one does not block Play.
    frozen_ = true;
}

void StartPanelStandIn::Play() {
    if (played_ || !frozen_) return;
    played_ = true;
    if (EnemyController* roster = EnemyController::enemyManager.Get()) {
        roster->EnableEnemyInRoom(1);
        // The panel controller's answer to the room's enter event: the boss
        // goes on.
        if (GameObject* boss = roster->FindBoss())
            if (Boss* behaviour = boss->GetComponent<Boss>()) behaviour->SetEnabled(true);
    }
    if (RemoteBehavior* remote = RemoteBehavior::intance.Get()) remote->EnableButtons();
    if (PlayerConfig* config = PlayerConfig::intance.Get()) {
        config->GetEnableSkills();
        SystemControll::SavePlayer(*config);
    }
    VibrationInput::EnableVibratInButton();
}

}  // namespace zapper

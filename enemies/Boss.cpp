/*
 * Counts time in Update and starts one SpwanEnemy coroutine per interval, while the same Update
 * watches the health that GetAttack lowers and calls Dead once it runs out. The hub's lose event
 * reaches PlayerLose, which stops further summons but leaves the health check running. It does not
 * cut short a summon already waiting on its clip.
 */
#include "enemies/Boss.h"

#include "core/EventController.h"
#include "core/SoundPlayer.h"
#include "enemies/EnemyController.h"
#include "enemies/TvNormal.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(Boss, [](FieldList<Boss>& f) {
    f.Field("maxHp", &Boss::maxHp);
    f.Field("timeSpwan", &Boss::timeSpwan);
    f.Field("enemyList", &Boss::enemyList);
    f.Field("botSize", &Boss::botSize);
});

namespace {
void PlaySound(const char* name) {
    SoundPlayer::PlayCurrent(name);
}
}  // namespace

void Boss::Start() {
    anim = GetComponent<Animation>();
    playerIsDead = false;
    currentHp = maxHp;
    if (EventController* hub = EventController::eventManager.Get())
        hub->OnLoseEvent.Subscribe(EventHandler::Of<&Boss::PlayerLose>(this));
}

void Boss::Update() {
    // The frame that starts a summon adds no time, and the strict comparison needs timer to pass
    // timeSpwan, not just reach it.
    if (timer > timeSpwan && !playerIsDead) {
        StartCoroutine(SpwanEnemy());
        timer = 0;
    } else {
        timer += Time::deltaTime();
    }
    if (currentHp <= 0) Dead();
}

Routine Boss::SpwanEnemy() {
    if (Animation* a = anim.Get()) {
        a->Play("Angry");
        if (const AnimationState* angry = a->state("Angry")) co_await WaitForSeconds(angry->length);
    }
    PlaySound("summon");
    if (enemyList.empty()) co_return;
    // Range's upper end is excluded, so count − 1 leaves out the last template.
    int index = Random::Range(0, int(enemyList.size()) - 1);
    const Vector3 p = transform().position();
    const Vector3 f = transform().forward();
    GameObject* copy = Instantiate(enemyList[size_t(index)], p + f * 3.5f, Quaternion::identity());
    if (!copy) co_return;
    copy->transform().SetLocalScale(Vector3(botSize, botSize, botSize));
    TvNormal* robot = copy->GetComponent<TvNormal>();
    // The position given to Instantiate is replaced: up to 5 units sideways, at a fixed height,
    // and ahead along z only. A boss at z 10 with a forward z of -1 puts the robot at z 6.5.
    float x = Random::Range(p.x - 5, p.x + 5);
    float y = robot && robot->typeEnemy == TypeEnemy::Fly ? 3.0f : 1.0f;
    copy->transform().SetPosition(Vector3(x, y, p.z + 3.5f * f.z));
    if (robot) {
        // The status has to be set first, because AllStatus reads it to choose the tag, the face
        // and the doubled speed.
        robot->status = Status::Crazy;
        robot->AllStatus();
    }
    if (Animation* a = anim.Get(); a && a->state("Idle")) a->Play("Idle");
}

void Boss::Dead() {
    PlaySound("boss_die");
    if (EnemyController* roster = EnemyController::enemyManager.Get()) roster->BossDeath();
    Destroy(&gameObject(), 0.5f);
}

void Boss::PlayerLose() {
    playerIsDead = true;
    if (EventController* hub = EventController::eventManager.Get())
        hub->OnLoseEvent.Unsubscribe(EventHandler::Of<&Boss::PlayerLose>(this));
}

}  // namespace zapper

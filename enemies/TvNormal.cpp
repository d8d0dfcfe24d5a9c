/*
 * Runs a robot from its mood: AllStatus looks the status up in a table, and ChangeStatus applies
 * that row's face, tag and speed along with the target. Each Update then turns and walks the robot
 * toward targetPoint, which ChaseEnemy refreshes for allies only; a hostile robot heads for where
 * the player stood when AllStatus last ran. Collisions and triggers start AttackAction, a
 * coroutine that waits through part of the clip and then decides the outcome by the target's tag.
 */
#include "enemies/TvNormal.h"

#include <optional>
#include <string>

#include "core/EventController.h"
#include "core/GameManager.h"
#include "core/RemoteButtons.h"
#include "enemies/Boss.h"
#include "enemies/EnemyController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(TvNormal, [](FieldList<TvNormal>& f) {
    f.Field("status", &TvNormal::status);
    f.Field("monitor", &TvNormal::monitor);
    f.Field("deadTexture", &TvNormal::deadTexture);
    f.Field("trasisionTexture", &TvNormal::trasisionTexture);
    f.Field("texturesEmo", &TvNormal::texturesEmo);
    f.Field("randomPos", &TvNormal::randomPos);
    f.Field("hitEffect", &TvNormal::hitEffect);
});

namespace {

// One row of the mood table.
struct Mood {
    bool targetsPlayer;  // target ← the player's position now
    bool targetsWander;  // target ← randomPos
    const char* sound;
    float speedFactor;  // × defaultSpeed
    // The faces are not in Status order: Enemy is 0 in the enum but uses face 2.
    int face;           // index into texturesEmo
    const char* tag;
};

const Mood* MoodOf(Status s) {
    static const Mood kEnemy{true, false, "default", 1.0f, 2, "Enemy"};
    static const Mood kAlly{false, false, "ally", 1.5f, 0, "Ally"};
    static const Mood kNeutral{false, true, "neture", 1.0f, 3, "Neutral"};
    static const Mood kCrazy{true, false, "Crazy", 2.0f, 1, "Enemy"};
    static const Mood kStun{false, true, "stun", 0.0f, 4, "Neutral"};
    switch (s) {
        case Status::Enemy:
            return &kEnemy;
        case Status::Ally:
            return &kAlly;
        case Status::Neutral:
            return &kNeutral;
        case Status::Crazy:
            return &kCrazy;
        case Status::Stun:
            return &kStun;
    }
    // Reached only by a value outside the enum; AllStatus then leaves the robot as it is.
    return nullptr;
}

// Lives in the frame of an attack on the player. The frame is destroyed when
// the attack ends, whether it completed or was cut short (its robot destroyed
// during the wait, or another of its attacks finishing first), so the
// destructor is the one place that sees every end; it tells the roster, which
// gives the remote its buttons back unless the level was won or lost.
class PlayerAttackGuard {
  public:
    explicit PlayerAttackGuard(Ref<EnemyController> roster) : roster_(roster) {
        if (EnemyController* r = roster_.Get()) r->PlayerAttackBegan();
    }
    ~PlayerAttackGuard() {
        if (EnemyController* r = roster_.Get()) r->PlayerAttackEnded();
    }
    // A copy would report a second end for an attack that began once.
    PlayerAttackGuard(const PlayerAttackGuard&) = delete;
    PlayerAttackGuard& operator=(const PlayerAttackGuard&) = delete;

  private:
    // Kept from the start of the attack, so that the end reaches the same roster that counted the
    // beginning.
    Ref<EnemyController> roster_;
};

}  // namespace

void TvNormal::Start() {
    AllStatus();
    SubscribeToLose();
}

void TvNormal::Update() {
    ChaseEnemy();
    Movement();
}

void TvNormal::AllStatus() {
    const Mood* mood = MoodOf(status);
    if (!mood) return;
    // Without a player the old target stays. The Ally row sets no target here; ChaseEnemy chooses
    // one in Update.
    if (mood->targetsPlayer) targetPoint = PlayerPosition(targetPoint);
    if (mood->targetsWander) targetPoint = randomPos;
    PlaySound(mood->sound);
    ChangeStatus(targetPoint, defaultSpeed * mood->speedFactor, mood->face, mood->tag);
}

void TvNormal::ChangeStatus(Vector3 point, float speedInput, int emoIndex,
                            std::string_view tagInput) {
    // A robot with too few faces for this mood keeps the face it has.
    if (emoIndex >= 0 && size_t(emoIndex) < texturesEmo.size()) SetFace(texturesEmo[emoIndex]);
    SetRobotTag(tagInput);
    speed = speedInput;
    targetPoint = point;
    // Idle plays at a rate equal to the walking speed; at speed 0 it plays at 1, since a rate of 0
    // would freeze the clip.
    if (Animation* a = anim.Get())
        if (AnimationState* idle = a->state("Idle")) idle->speed = speedInput == 0 ? 1 : speedInput;
}

void TvNormal::SetFace(const TextureRef& face) {
    GameObject* screen = monitor.Get();
    if (!screen) return;
    if (auto* renderer = screen->GetComponent<SkinnedMeshRenderer>())
        renderer->material().SetTexture(face);
}

Routine TvNormal::TransisionStatus(Ref<TvNormal> self) {
    TvNormal* robot = self.Get();
    if (!robot) co_return;
    robot->SetFace(robot->trasisionTexture);
    robot->speed = 0;
    co_await WaitForSeconds(0.5);
    // The robot may be destroyed during the wait, so it is looked up again.
    robot = self.Get();
    if (!robot) co_return;
    // A Speaker keeps its mood; AllStatus still runs, to replace the transition face and the zero
    // speed.
    if (robot->typeEnemy != TypeEnemy::Speaker) robot->status = GetRandomStatus();
    robot->AllStatus();
}

Status TvNormal::GetRandomStatus() {
    // Gives 1 to 100, so the cut-offs in RandomStatusFor act as percentages: 10 Enemy, 10 Crazy,
    // 20 Stun, 20 Neutral, 40 Ally.
    int r = Random::Range(1, 101);
    return RandomStatusFor(r, GameManager::levelIndex);
}

Status TvNormal::RandomStatusFor(int r, int levelIndex) {
    if (levelIndex == 2) return Status::Ally;
    if (r <= 10) return Status::Enemy;
    if (r <= 20) return Status::Crazy;
    if (r <= 40) return Status::Stun;
    if (r <= 60) return Status::Neutral;
    return Status::Ally;
}

// Only fills randomPos; AllStatus or ChaseEnemy has to carry it into targetPoint. With the player
// at z 30, the point lies between z 5 and z 30.
void TvNormal::GetRandomPosition(float height) {
    Vector3 p = PlayerPosition(Vector3::zero());
    float x = Random::Range(p.x - 4, p.x + 4);
    float z = Random::Range(p.z - 25, p.z);
    randomPos = Vector3(x, height, z);
}

void TvNormal::ChaseEnemy() {
    if (status != Status::Ally) return;
    EnemyController* roster = EnemyController::enemyManager.Get();
    GameObject* boss = roster ? roster->FindBoss() : GameObject::FindWithTag("Boss");
    // A boss outranks the room's hostile robots, whatever the distance, and randomPos is the
    // fallback.
    if (boss) {
        targetPoint = boss->transform().position();
    } else if (GameObject* target = FindTargetWithSmallestDis(roomId)) {
        targetPoint = target->transform().position();
    } else {
        targetPoint = randomPos;
    }
}

GameObject* TvNormal::FindTargetWithSmallestDis(int id) {
    constexpr float kReach = 999;
    const Vector3 from = transform().position();
    if (EnemyController* roster = EnemyController::enemyManager.Get()) {
        Enemy* robot = roster->LastHostileInRoom(id, from, kReach);
        return robot ? &robot->gameObject() : nullptr;
    }
    // No roster to share a scan with: scan here.
    GameObject* result = nullptr;
    // Distance is a limit here, not a ranking: overwriting result makes the last match win, as in
    // the roster's backward search.
    for (GameObject* o : World::Current().FindAllWithTag("Enemy"))
        if (Enemy* robot = o->GetComponent<Enemy>();
            robot && robot->roomId == id &&
            Vector3::Distance(o->transform().position(), from) < kReach)
            result = o;
    return result;
}

void TvNormal::LookAtTarget(Vector3 point) {
    // Only this copy is levelled; MoveToward gets the target's real height, which lets a flying
    // robot climb.
    point.y = transform().position().y;
    Enemy::LookAtTarget(point);
}

void TvNormal::Movement() {
    // A killed robot returns early, so that StopAnimation can let its Idle cycle end; OffSate
    // would stop the clip at once.
    if (CompareTag("Dead")) return;
    if (!isOff) {
        LookAtTarget(targetPoint);
        MoveToward(targetPoint);
    } else {
        OffSate();
    }
}

void TvNormal::OffSate() {
    SetFace(deadTexture);
    if (Animation* a = anim.Get()) a->Stop();
    speed = 0;
}

void TvNormal::Dead() {
    SetFace(deadTexture);
    Enemy::Dead();
}

void TvNormal::TurnOn() {
    // Comes first because it resets speed to the default, which AllStatus then raises to the
    // Ally's: a default of 2 becomes 3.
    Enemy::TurnOn();
    status = Status::Ally;
    AllStatus();
}

void TvNormal::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject();
    if (!other) return;
    if (status == Status::Ally && other->CompareTag("Enemy") && !isOff)
        StartCoroutine(AttackAction(other));
    if (other->CompareTag("Ocean")) Destroy(&gameObject());
}

// Runs for as long as the contact lasts, so attacks overlap; the first to finish stops the others
// in AttackAction, and the boss loses one point per finished attack.
void TvNormal::OnCollisionStay(const Collision& collision) {
    GameObject* other = collision.gameObject();
    if (other && status == Status::Ally && other->CompareTag("Boss"))
        StartCoroutine(AttackAction(other));
}

void TvNormal::OnTriggerEnter(Collider& other) {
    if (!CompareTag("Enemy") || !other.gameObject().CompareTag("Player")) return;
    // The roster gives the buttons back once the attack ends, told by the guard in AttackAction.
    if (RemoteButtons* remote = RemoteButtons::current.Get()) remote->DisableButtons();
    StartCoroutine(AttackAction(&other.gameObject()));
}

Routine TvNormal::AttackAction(Ref<GameObject> obj) {
    // Stays empty for attacks on robots or the boss, which must not change the roster's count of
    // attacks on the player.
    std::optional<PlayerAttackGuard> guard;
    if (GameObject* target = obj.Get(); target && target->CompareTag("Player"))
        guard.emplace(EnemyController::enemyManager);

    float length = 0;
    if (Animation* a = anim.Get()) {
        a->Play("Attack");
        if (const AnimationState* attack = a->state("Attack")) length = attack->length;
    }
    PlaySound("attack");
    // The hit lands two thirds into the clip: a 1.5 s clip waits 1 s. Without a clip, length stays
    // 0.
    co_await WaitForSeconds(2.0 * length / 3.0);

    // Target and tag are read after the wait, so a robot retagged "Ally" in the meantime is
    // spared.
    GameObject* target = obj.Get();
    if (!target) {
        Log::Info("No object");
    } else if (target->CompareTag("Player")) {
        if (EventController* hub = EventController::eventManager.Get()) hub->LoseEvent();
    } else if (target->CompareTag("Enemy")) {
        Vector3 at = target->transform().position() + Vector3::up() * 0.2f;
        if (!hitEffect.empty())
            if (GameObject* effect = Instantiate(hitEffect, at, Quaternion::identity()))
                Destroy(effect, 1.0f);
        Destroy(target);
    } else if (target->CompareTag("Boss")) {
        if (Boss* boss = target->GetComponent<Boss>()) boss->GetAttack();
    }
    if (Animation* a = anim.Get()) a->Play("Idle");
    // Drops this robot's other pending attacks, so their hits do not land as well.
    StopAllCoroutines();
}

}  // namespace zapper

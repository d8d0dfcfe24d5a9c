/*
 * Gives robots their shared behaviour: Awake records the scene's speed and tags the robot,
 * LookAtTarget and MoveToward do one frame's turn and step, and Dead and TurnOn switch it off and
 * on. Tag changes after Awake pass through SetRobotTag, which keeps the counter the roster
 * compares to know when its scan is stale. A speed of 0 stops walking only, and defaultSpeed is
 * what brings it back.
 */
#include "enemies/Enemy.h"

#include <cmath>
#include <string>

#include "core/EventController.h"
#include "core/SoundPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace zapper {

uint64_t Enemy::hostileTagVersion = 0;

ZAPPER_DEFINE_COMPONENT(Enemy, [](FieldList<Enemy>& f) {
    f.Field("typeEnemy", &Enemy::typeEnemy);
    // A robot faster than 50 units a second crosses a room in a frame.
    f.Field("speed", &Enemy::speed).Expect(0, 50);
    f.Field("turnSpeed", &Enemy::turnSpeed).Expect(0, 3600);
    f.Field("isOff", &Enemy::isOff);
    f.Field("roomId", &Enemy::roomId).Expect(0, kNoUpperBound);
});

Enemy::~Enemy() = default;

void Enemy::Awake() {
    // Must be read before the moods applied from TvNormal::Start begin to overwrite speed.
    defaultSpeed = speed;
    anim = GetComponent<Animation>();
    player = GameObject::FindWithTag("Player");
    gameObject().SetLayer(LayerMask::NameToLayer("Enemy"));
    // A new robot is a new entry for the allies' lookup even if its content
    // already tagged it "Enemy".
    ++hostileTagVersion;
    gameObject().SetTag("Enemy");
}

void Enemy::Update() {
    speed = Mathf::Clamp(speed, 0.1f, 3.0f);
}

void Enemy::SetRobotTag(std::string_view tag) {
    // Only a change into "Enemy" counts; a robot leaving that tag is caught by the roster's own
    // check at each lookup.
    if (tag == "Enemy" && !CompareTag("Enemy")) ++hostileTagVersion;
    gameObject().SetTag(std::string(tag));
}

void Enemy::LookAtTarget(Vector3 targetPoint) {
    Vector3 d = (targetPoint - transform().position()).Normalized();
    // Atan2 measures from the x axis, while yaw 0 faces along z, hence 90 minus the angle: a
    // target straight along +x gives 90, one along +z gives 0.
    float desired = 90.0f - Mathf::Atan2(d.z, d.x) * 57.29578f;
    float yaw = transform().eulerAngleY();
    yaw = Mathf::MoveTowardsAngle(yaw, desired, turnSpeed * Time::deltaTime());
    transform().SetRotation(Quaternion::Euler(0, yaw, 0));
}

void Enemy::MoveToward(Vector3 currentTarget) {
    transform().SetPosition(
        Vector3::MoveTowards(transform().position(), currentTarget, speed * Time::deltaTime()));
}

void Enemy::Dead() {
    isOff = true;
    SetRobotTag("Dead");
    // The upper end is excluded, so the sounds run from RobotDead1 to RobotDead8.
    PlaySound("RobotDead" + std::to_string(Random::Range(1, 9)));
    StartCoroutine(StopAnimation());
    speed = 0;
}

Routine Enemy::StopAnimation() {
    // With a 2 s clip at time 5.5, Repeat gives 1.5 and the wait is 0.5 s. The length check keeps
    // a zero length out of Repeat.
    if (Animation* a = anim.Get())
        if (const AnimationState* idle = a->state("Idle"); idle && idle->length > 0)
            co_await WaitForSeconds(idle->length - Mathf::Repeat(idle->time, idle->length));
    if (Animation* a = anim.Get()) a->Stop();
}

void Enemy::TurnOn() {
    isOff = false;
    SetRobotTag("Ally");
    if (Animation* a = anim.Get()) a->Play("Idle");
    speed = defaultSpeed;
}

void Enemy::PlayerLoseEvent() {
    speed = 0;
    if (EventController* hub = EventController::eventManager.Get())
        hub->OnLoseEvent.Unsubscribe(EventHandler::Of<&Enemy::PlayerLoseEvent>(this));
}

void Enemy::SubscribeToLose() {
    if (EventController* hub = EventController::eventManager.Get())
        hub->OnLoseEvent.Subscribe(EventHandler::Of<&Enemy::PlayerLoseEvent>(this));
}

void Enemy::PlaySound(std::string_view name) {
    SoundPlayer::PlayCurrent(name);
}

void Enemy::StopSound(std::string_view name) {
    SoundPlayer::StopCurrent(name);
}

Vector3 Enemy::PlayerPosition(Vector3 fallback) const {
    GameObject* p = player.Get();
    return p ? p->transform().position() : fallback;
}

}  // namespace zapper

#pragma once
// The base of every robot. A robot tags itself "Enemy" and goes on the layer
// "Enemy" when it is created, belongs to one room (`roomId`), turns and walks
// toward a target point at its own speeds, can be killed (Dead) and switched
// back on (TurnOn), and stops when the player loses.
//
// The robot's tag is its public state: the roster, the powers and the other
// robots read only the tag to decide whom to count, attack or chase.
#include <cstdint>
#include <string_view>

#include "enemies/TypeEnemy.h"
#include "platform/animation/Animation.h"
#include "platform/core/Component.h"

namespace zapper {

class GameObject;

class Enemy : public Component {
    ZAPPER_COMPONENT(Enemy, Component)
  public:
    ~Enemy() override = 0;  // abstract: every robot is a TvNormal or one of its kinds

    Ref<Animation> anim;                      // the robot's own player, taken when created
    TypeEnemy typeEnemy = TypeEnemy::Ground;  // must match the class
    float speed = 0;         // units per second; the scene value is the normal speed
    float turnSpeed = 0;     // degrees per second; 90 once the room is entered, 0 frozen
    Ref<GameObject> player;  // the object tagged "Player", found when created
    bool isOff = false;      // killed or switched off
    int roomId = 0;          // rooms are numbered from 1 along the path

    // Virtual operations, in this order.
    // Turns about the vertical axis toward the point, by at most
    // turnSpeed × frame time, the shorter way round; any tilt is removed.
    virtual void LookAtTarget(Vector3 targetPoint);
    // Steps straight toward the point by at most speed × frame time, never past it.
    virtual void MoveToward(Vector3 currentTarget);
    // Kills or switches off: isOff, tag "Dead", a death sound, the animation
    // stops at the end of its Idle cycle, speed 0.
    virtual void Dead();
    // Switches a switched-off robot back on: tag "Ally", clip "Idle",
    // speed back to defaultSpeed.
    virtual void TurnOn();

    float GetDefaultSpeed() const { return defaultSpeed; }
    // Handler of the hub's lose event: stop walking (turning goes on) and unsubscribe.
    void PlayerLoseEvent();
    // Waits for the rest of the Idle cycle now playing, then stops all animation.
    Routine StopAnimation();

    // Every change of a robot's tag goes through here, so that the allies'
    // per-frame target lookup (EnemyController::LastHostileInRoom) learns
    // when a robot becomes hostile.
    void SetRobotTag(std::string_view tag);
    // Grows each time some robot is created or takes the tag "Enemy".
    static uint64_t HostileTagVersion() { return hostileTagVersion; }

    void Awake() override;
    // Clamps speed to 0.1..3. Every robot class has its own per-frame step in
    // place of this one, so no robot is ever clamped.
    void Update() override;

  protected:
    // Subscribes PlayerLoseEvent to the hub's lose event.
    void SubscribeToLose();
    // Plays a sound of the sound player, if the scene has one.
    static void PlaySound(std::string_view name);
    static void StopSound(std::string_view name);
    // The player's position, or `fallback` when the scene has no player.
    Vector3 PlayerPosition(Vector3 fallback) const;

    float defaultSpeed = 0;  // speed as the scene set it; the reference of every mood

  private:
    static uint64_t hostileTagVersion;
};

}  // namespace zapper

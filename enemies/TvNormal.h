#pragma once
// The TV-headed robot and the base of its kinds (TvFly, TvSpeaker,
// TvSummoner). Its mood (`status`) decides its face, tag, speed, target and
// sound (AllStatus). A hostile robot walks to where the player stood when it
// turned hostile and, on reaching the player, attacks: the remote stops at
// once and the level is lost when the attack completes. An allied robot
// hunts the boss or the hostile robots of its room and destroys them by
// attacking them.
#include <string_view>
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/Status.h"
#include "platform/core/TemplateRef.h"
#include "platform/render/Texture.h"

namespace zapper {

class TvNormal : public Enemy {
    ZAPPER_COMPONENT(TvNormal, Enemy)
  public:
    Status status = Status::Enemy;        // the scene value is the starting mood
    Ref<GameObject> monitor;              // the screen: its skinned mesh renderer shows the face
    TextureRef deadTexture;               // killed or switched off
    TextureRef trasisionTexture;          // during a channel-switch transition
    std::vector<TextureRef> texturesEmo;  // 0 allied, 1 crazy, 2 hostile, 3 neutral, 4 stunned
    Vector3 randomPos;                    // a wander point near the player; (0, 0, 0) until drawn
    TemplateRef hitEffect;                // copied where this robot destroys a hostile one

    // Enemy's virtual operations this class replaces.
    void LookAtTarget(Vector3 targetPoint) override;  // in the horizontal plane
    void Dead() override;                             // dead face, then Enemy::Dead
    void TurnOn() override;                           // Enemy::TurnOn, then mood Ally
    // New virtual operation: applies `status` by the mood table. A status
    // outside the table applies nothing.
    virtual void AllStatus();

    // Face, tag, speed and target, in that order; the Idle clip plays at
    // `speedInput` (at 1 when it is 0).
    void ChangeStatus(Vector3 targetPoint, float speedInput, int emoIndex,
                      std::string_view tagInput);

    // The channel switch's transition: transition face and speed 0, then
    // after 0.5 s a random mood (speakers keep theirs) applied by AllStatus.
    // The power starts it on its own button, so the robot ending its own
    // routines does not end it; `self` is checked after the wait, and a robot
    // destroyed meanwhile ends the routine without effect.
    static Routine TransisionStatus(Ref<TvNormal> self);

    // A mood drawn for a channel switch: r uniform in 1..100, then RandomStatusFor.
    static Status GetRandomStatus();
    // Level 2 gives Ally whatever r is; otherwise 1-10 Enemy, 11-20 Crazy,
    // 21-40 Stun, 41-60 Neutral, 61-100 Ally.
    static Status RandomStatusFor(int r, int levelIndex);
    // randomPos ← (x in p.x ± 4, `height`, z in p.z − 25 .. p.z), p the player's position.
    void GetRandomPosition(float height);

    // For an ally: target the boss, else the hostile robot of its room that
    // FindTargetWithSmallestDis gives, else randomPos. Nothing for other moods.
    void ChaseEnemy();
    // The last-listed robot of room `id` tagged "Enemy" closer than 999
    // units (not the nearest), or null. Valid for the current call.
    GameObject* FindTargetWithSmallestDis(int id);
    // Turn and step toward the target; a switched-off robot not tagged
    // "Dead" is reset to OffSate every frame; a "Dead" one does nothing.
    void Movement();
    void OffSate();

    // One attack on `obj`: clip "Attack" and sound "attack", a wait of two
    // thirds of the clip, then the hit by `obj`'s tag at that moment, then
    // clip "Idle" and every routine of this robot stopped.
    Routine AttackAction(Ref<GameObject> obj);

    Vector3 GetTargetPoint() const { return targetPoint; }

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

  protected:
    void SetFace(const TextureRef& face);

    Vector3 targetPoint;  // what the robot turns to and walks to
};

}  // namespace zapper

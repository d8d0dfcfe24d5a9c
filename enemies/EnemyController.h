#pragma once
// The room roster, one per level scene. Every frame it lists the hostile
// robots (the objects tagged "Enemy"); from that list it answers whether a
// room is clear, wakes the robots of a room the player enters, kills the
// hostile robots when the boss dies, and raises the clear-level event once
// neither a hostile robot nor a boss has been seen for 92 frames in a row.
// It owns no robot: it holds handles, replaced on every scan.
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zapper {

class Enemy;
class GameObject;

class EnemyController : public Component {
    ZAPPER_COMPONENT(EnemyController, Component)
  public:
    // The roster of the current scene: the latest one created.
    static Ref<EnemyController> enemyManager;

    int frame = 0;                           // consecutive frames with no hostile robot and no boss
    std::vector<Ref<GameObject>> enemyList;  // the latest scan, in the scene's search order

    // The objects of the latest scan whose robot belongs to room `id`, in list order.
    // Entries destroyed since the scan are skipped.
    std::vector<Ref<GameObject>> FindAllTheEnemyInRoom(int id) const;
    bool IsTheRoomClear(int id) const;
    // Freezes every robot now tagged "Enemy" (summoners stop summoning) and
    // disables the boss.
    void DisableAllEnemy();
    // Re-applies the mood of every hostile robot of room `id` of the latest
    // scan, sets their turn speed to 90, then raises the enter-boss-level event.
    void EnableEnemyInRoom(int id);
    // Destroys every robot of room `id`, whatever its tag.
    void DestroyObjectAtOldRoom(int id);
    // The first object tagged "Boss", or null. Valid for the current call.
    GameObject* FindBoss() const;
    // Kills every robot of the latest scan.
    void BossDeath();

    // What an ally's FindTargetWithSmallestDis answers: the robot of room `id`
    // tagged "Enemy" that a scan of the scene lists last among those closer
    // to `from` than `maxDistance`; null if none. One scan serves every ally
    // of a frame (see the source for how it stays equal to a fresh one).
    Enemy* LastHostileInRoom(int id, Vector3 from, float maxDistance);

    // A hostile robot's attack on the player began or ended (completed or
    // not). When the last one under way ends and the level has been neither
    // won nor lost, the remote's buttons, disabled when the robot reached the
    // player, are enabled again at the roster's next frame: otherwise an
    // attack cut short (its robot destroyed during the wait) would leave the
    // remote dead for the rest of the level.
    void PlayerAttackBegan() { ++playerAttacks_; }
    void PlayerAttackEnded();
    bool levelWon() const { return levelWon_; }
    bool levelLost() const { return levelLost_; }

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void OnLevelLost();
    void RebuildHostileScan();
    void ScanHostiles();

    int playerAttacks_ = 0;
    bool restoreButtons_ = false;
    bool levelWon_ = false;   // the clear event has been raised
    bool levelLost_ = false;  // the lose event has been raised

    // Robots tagged "Enemy" by room, in scan order, as of the scan below.
    std::unordered_map<int, std::vector<Ref<Enemy>>> hostileByRoom_;
    uint64_t scanFrame_ = 0;
    uint64_t scanVersion_ = 0;
    bool scanValid_ = false;
    std::vector<GameObject*> scan_;  // the latest find, kept to reuse its storage
};

}  // namespace zapper

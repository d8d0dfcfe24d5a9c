#include "enemies/EnemyController.h"

#include "core/EventController.h"
#include "core/GameManager.h"
#include "core/RemoteButtons.h"
#include "enemies/Boss.h"
#include "enemies/Enemy.h"
#include "enemies/TvNormal.h"
#include "enemies/TvSummoner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace zapper {

Ref<EnemyController> EnemyController::enemyManager;

ZAPPER_DEFINE_COMPONENT(EnemyController, [](FieldList<EnemyController>& f) {
    f.Field("frame", &EnemyController::frame);
});

// Every frame: refills the lists in place, so that a steady frame allocates nothing.
void EnemyController::ScanHostiles() {
    World::Current().FindAllWithTag("Enemy", scan_);
    enemyList.clear();
    for (GameObject* o : scan_) enemyList.emplace_back(o);
}

namespace {

Enemy* RobotOf(const Ref<GameObject>& object) {
    GameObject* o = object.Get();
    return o ? o->GetComponent<Enemy>() : nullptr;
}
}  // namespace

void EnemyController::Awake() {
    enemyManager = this;
}

void EnemyController::Start() {
    if (EventController* hub = EventController::eventManager.Get())
        hub->OnLoseEvent.Subscribe(EventHandler::Of<&EnemyController::OnLevelLost>(this));
}

void EnemyController::OnLevelLost() {
    levelLost_ = true;
    // The robots stand still once the level is lost, but a summoner's timer
    // runs on: left alone it would call up a robot every few seconds for as
    // long as the game-over screen stays, each one more to step and collide.
    for (TvSummoner* summoner : FindObjectsOfType<TvSummoner>()) summoner->canSummon = false;
    if (EventController* hub = EventController::eventManager.Get())
        hub->OnLoseEvent.Unsubscribe(EventHandler::Of<&EnemyController::OnLevelLost>(this));
}

void EnemyController::Update() {
    if (restoreButtons_ && playerAttacks_ == 0) {
        restoreButtons_ = false;
        if (!levelWon_ && !levelLost_)
            if (RemoteButtons* remote = RemoteButtons::current.Get()) remote->EnableButtons();
    }

    ScanHostiles();
    if (enemyList.empty() && !FindBoss()) {
        if (GameManager::levelIndex >= 1 && frame > 90) {
            levelWon_ = true;
            if (EventController* hub = EventController::eventManager.Get()) hub->ClearLevelEvent();
            frame = 0;
        } else {
            ++frame;
        }
    } else {
        frame = 0;
    }
}

std::vector<Ref<GameObject>> EnemyController::FindAllTheEnemyInRoom(int id) const {
    std::vector<Ref<GameObject>> out;
    for (const Ref<GameObject>& object : enemyList)
        if (Enemy* robot = RobotOf(object); robot && robot->roomId == id) out.push_back(object);
    return out;
}

bool EnemyController::IsTheRoomClear(int id) const {
    for (const Ref<GameObject>& object : enemyList)
        if (Enemy* robot = RobotOf(object); robot && robot->roomId == id) return false;
    return true;
}

void EnemyController::DisableAllEnemy() {
    ScanHostiles();
    for (const Ref<GameObject>& object : enemyList) {
        Enemy* robot = RobotOf(object);
        if (!robot) continue;
        robot->speed = 0;
        robot->turnSpeed = 0;
        if (robot->typeEnemy == TypeEnemy::Summon)
            if (auto* summoner = dynamic_cast<TvSummoner*>(robot)) summoner->canSummon = false;
    }
    if (GameObject* boss = FindBoss())
        if (Boss* b = boss->GetComponent<Boss>()) b->SetEnabled(false);
}

void EnemyController::EnableEnemyInRoom(int id) {
    for (const Ref<GameObject>& object : FindAllTheEnemyInRoom(id)) {
        // AllStatus of one robot may destroy or change another; each is checked in turn.
        Enemy* robot = RobotOf(object);
        if (!robot) continue;
        if (auto* tv = dynamic_cast<TvNormal*>(robot)) tv->AllStatus();
        if ((robot = RobotOf(object))) robot->turnSpeed = 90;
    }
    if (EventController* hub = EventController::eventManager.Get()) hub->EnterBossLevelEvent();
}

void EnemyController::DestroyObjectAtOldRoom(int id) {
    for (Enemy* robot : FindObjectsOfType<Enemy>())
        if (robot->roomId == id) Destroy(&robot->gameObject());
}

GameObject* EnemyController::FindBoss() const {
    return GameObject::FindWithTag("Boss");
}

void EnemyController::BossDeath() {
    const std::vector<Ref<GameObject>> list = enemyList;
    for (const Ref<GameObject>& object : list)
        if (Enemy* robot = RobotOf(object)) robot->Dead();
}

void EnemyController::PlayerAttackEnded() {
    if (playerAttacks_ > 0) --playerAttacks_;
    restoreButtons_ = true;
}

// The allies' target lookup. Each ally asks every frame, so a fresh scan per
// ask would cost hostile × allied robots per frame. Instead one scan, grouped
// by room in scan order, serves the whole frame, and it is kept equal to what
// a fresh scan would list at the moment of each ask:
// - entries that stopped being hostile robots since the scan (tag changed,
//   deactivated, removed) are checked at each ask and skipped;
// - robots that became hostile since the scan (created, or retagged "Enemy"
//   through Enemy::SetRobotTag) move Enemy::HostileTagVersion on, which
//   makes the next ask scan again;
// - a new frame scans again, since the sweep between frames removes objects.
// A robot's room is read when the scan is made: rooms are set in content, or
// by a summoner on its copy right after creating it, before anyone can ask.
void EnemyController::RebuildHostileScan() {
    for (auto& [room, list] : hostileByRoom_) list.clear();
    World::Current().FindAllWithTag("Enemy", scan_);
    for (GameObject* o : scan_)
        if (Enemy* robot = o->GetComponent<Enemy>())
            hostileByRoom_[robot->roomId].emplace_back(robot);
    scanFrame_ = Time::frameCount();
    scanVersion_ = Enemy::HostileTagVersion();
    scanValid_ = true;
}

Enemy* EnemyController::LastHostileInRoom(int id, Vector3 from, float maxDistance) {
    if (!scanValid_ || scanFrame_ != Time::frameCount() ||
        scanVersion_ != Enemy::HostileTagVersion())
        RebuildHostileScan();
    auto it = hostileByRoom_.find(id);
    if (it == hostileByRoom_.end()) return nullptr;
    std::vector<Ref<Enemy>>& list = it->second;
    for (size_t i = list.size(); i-- > 0;) {
        Enemy* robot = list[i].Get();
        bool hostile = robot && robot->CompareTag("Enemy") &&
                       robot->gameObject().activeInHierarchy() && robot->roomId == id;
        if (!hostile) {
            // Only the version bump can make it hostile again: drop it when it is last.
            if (i + 1 == list.size()) list.pop_back();
            continue;
        }
        if (Vector3::Distance(robot->transform().position(), from) < maxDistance) return robot;
    }
    return nullptr;
}

}  // namespace zapper

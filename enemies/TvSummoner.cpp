/*
 * Runs the summoner robot. Each frame Update picks a target, moves, and either summons or adds to
 * the timer. AllStatus and Dead switch canSummon, which Update reads.
 */
#include "enemies/TvSummoner.h"

#include "core/RoomWalker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(TvSummoner, [](FieldList<TvSummoner>& f) {
    f.Field("robotList", &TvSummoner::robotList);
    f.Field("timeBwtSummor", &TvSummoner::timeBwtSummor);
    f.Field("size", &TvSummoner::size);
    f.Field("canSummon", &TvSummoner::canSummon);
});

void TvSummoner::Start() {
    AllStatus();
    SubscribeToLose();
}

void TvSummoner::Update() {
    ChaseEnemy();
    Movement();
    // Time adds up while canSummon is false too, so a robot that has waited long enough summons on
    // the first frame it may.
    if (timer > timeBwtSummor && canSummon) {
        SummorRobot();
        timer = 0;
    } else {
        timer += Time::deltaTime();
    }
}

void TvSummoner::AllStatus() {
    TvNormal::AllStatus();
    GameObject* p = player.Get();
    RoomWalker* walker = p ? p->GetComponent<RoomWalker>() : nullptr;
    // With no player or no RoomWalker the flag also stays as it was.
    if (walker && walker->RoomIn() == roomId)
        canSummon = status == Status::Enemy || status == Status::Crazy;
}

void TvSummoner::Dead() {
    TvNormal::Dead();
    canSummon = false;
}

void TvSummoner::SummorRobot() {
    PlaySound("summon");
    if (robotList.empty()) {
        Log::Info("TvSummoner '" + gameObject().name() + "': robotList is empty, nothing summoned");
        return;
    }
    // The list's size is the upper bound, so an empty list has to be turned away first.
    const TemplateRef& pick = robotList[size_t(Random::Range(0, int(robotList.size())))];
    GameObject* copy = Instantiate(pick, transform().position(), Quaternion::identity());
    if (!copy) return;
    copy->transform().SetLocalScale(Vector3(size, size, size));
    if (Enemy* robot = copy->GetComponent<Enemy>()) robot->roomId = roomId;
}

}  // namespace zapper

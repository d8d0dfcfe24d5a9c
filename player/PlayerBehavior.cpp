/*
 * Walks the player along the children of the object tagged "Path", one room at a time. Start
 * copies the waypoints and puts the player on the first. Once the enemy roster reports the room
 * clear, Update counts out delayTime and starts FollowPath, which moves the player until a
 * checkpoint, enters the next room and ends. The two share isMoving, timer and
 * targetWaypointIndex, which carry the progress from one walk to the next.
 */
#include "player/PlayerBehavior.h"

#include "core/EventController.h"
#include "core/SoundPlayer.h"
#include "enemies/EnemyController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(PlayerBehavior, [](FieldList<PlayerBehavior>& f) {
    f.Field("moveSpeed", &PlayerBehavior::moveSpeed);
    f.Field("targetWaypointIndex", &PlayerBehavior::targetWaypointIndex);
    f.Field("waitTime", &PlayerBehavior::waitTime).Expect(0, kNoUpperBound);
    f.Field("isMoving", &PlayerBehavior::isMoving);
    f.Field("delayTime", &PlayerBehavior::delayTime).Expect(0, kNoUpperBound);
    f.Field("timer", &PlayerBehavior::timer);
    f.Field("jumpForce", &PlayerBehavior::jumpForce);
    f.Field("ySpeed", &PlayerBehavior::ySpeed);
    f.Field("idRoomIn", &PlayerBehavior::idRoomIn).Expect(0, kNoUpperBound);
});

void PlayerBehavior::Start() {
    if (EventController* hub = EventController::eventManager.Get())
        hub->OnLoseEvent.Subscribe(EventHandler::Of<&PlayerBehavior::GameLose>(this));

    GameObject* path = GameObject::FindWithTag("Path");
    pathHolder = path;
    controller = GetComponent<CharacterController>();
    waypoints.clear();
    if (!path || path->transform().childCount() == 0) {
        // The level cannot be played; the player stays where the scene put it.
        Log::Error("PlayerBehavior on '" + gameObject().name() + "' in scene \"" +
                   SceneManager::ActiveSceneName() + "\": " +
                   (path ? "the path object '" + path->name() + "' has no waypoints (children)"
                         : std::string("no object tagged \"Path\"")) +
                   "; the player cannot walk");
        return;
    }
    const float height = transform().position().y;
    for (Transform* child : path->transform().children()) {
        Vector3 p = child->position();
        // Takes the player's height, not the waypoint's: at height 1, a child at (3, 5, 7) becomes
        // (3, 1, 7).
        waypoints.emplace_back(p.x, height, p.z);
    }
    transform().SetPosition(waypoints[0]);
    // The player already stands on waypoint 0, so the walk heads for 1. With a single waypoint,
    // Update finds the player at the end and starts nothing.
    targetWaypointIndex = waypoints.size() >= 2 ? 1 : 0;
}

void PlayerBehavior::Update() {
    if (waypoints.empty()) return;  // no path: reported at start
    if (transform().position() == waypoints.back()) {
        StopAllCoroutines();
        return;
    }
    EnemyController* roster = EnemyController::enemyManager.Get();
    // isMoving stays true through the waits between ordinary waypoints, which keeps a second walk
    // from starting beside the first. With delayTime 1 and frames of 0.25, four frames count and
    // the fifth starts the walk.
    if (roster && roster->IsTheRoomClear(idRoomIn) && !isMoving) {
        if (timer >= delayTime)
            StartCoroutine(FollowPath(waypoints));
        else
            timer += Time::deltaTime();
    }
    ySpeed += Physics::gravity().y * Time::deltaTime();
}

// Takes the points by value, so the routine owns its copy across its waits.
Routine PlayerBehavior::FollowPath(std::vector<Vector3> points) {
    Vector3 target = points[size_t(targetWaypointIndex)];
    while (true) {
        Movement(target);
        isMoving = true;
        if (transform().position() != target) {
            co_await NextFrame();
            continue;
        }
        if (IsCheckPoint(targetWaypointIndex)) {
            isMoving = false;
            EnterTheRoom();
            // Ends this routine too, at its next wait below.
            StopAllCoroutines();
        }
        // Still runs after a checkpoint stop, so the next walk starts towards the following
        // waypoint. The last index is kept, not passed.
        if (targetWaypointIndex < int(points.size()) - 1) ++targetWaypointIndex;
        target = points[size_t(targetWaypointIndex)];
        co_await WaitForSeconds(waitTime);
        co_await NextFrame();
    }
}

bool PlayerBehavior::IsCheckPoint(int index) const {
    GameObject* path = pathHolder.Get();
    if (!path || index < 0 || index >= path->transform().childCount()) return false;
    return path->transform().GetChild(index).gameObject().CompareTag("CheckPoint");
}

void PlayerBehavior::Movement(Vector3 target) {
    if (CharacterController* c = controller.Get()) {
        if (c->isGrounded()) ySpeed = jumpForce;
        c->Move(Vector3::up() * ySpeed * Time::deltaTime());
    }
    // MoveTowards lands exactly on the target once it is within one step, which the equality test
    // in FollowPath relies on.
    transform().SetPosition(
        Vector3::MoveTowards(transform().position(), target, moveSpeed * Time::deltaTime()));
}

void PlayerBehavior::EnterTheRoom() {
    EnemyController* roster = EnemyController::enemyManager.Get();
    // Must come before the increment: leaving room 2 passes 2 here and 3 to EnableEnemyInRoom.
    if (roster) roster->DestroyObjectAtOldRoom(idRoomIn);
    ++idRoomIn;
    if (roster) roster->EnableEnemyInRoom(idRoomIn);
    timer = 0;
}

void PlayerBehavior::GameLose() {
    Log::Info("You lose");
    SoundPlayer::PlayCurrent("lose");
    // Unsubscribes from within the handler, so a repeated lose event does not play the sound
    // again.
    if (EventController* hub = EventController::eventManager.Get())
        hub->OnLoseEvent.Unsubscribe(EventHandler::Of<&PlayerBehavior::GameLose>(this));
}

}  // namespace zapper

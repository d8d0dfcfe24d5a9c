/*
 * Forwards queries and settings to the backend of the current world, which is looked up afresh at
 * every call, so nothing is cached here. Settings live in that backend: a setter called while
 * there is none is dropped, and the getters then answer fixed defaults. The shorter Raycast forms
 * end in the first one, which alone talks to the backend.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/detail/Backend.h"

namespace zapper::Physics {

using physics_detail::Backend;
using physics_detail::CurrentBackend;

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
             unsigned layerMask, QueryTriggerInteraction triggers) {
    Backend* b = CurrentBackend();
    // With no backend, hit stays as the caller passed it, so read it only after a true result.
    return b && b->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, unsigned layerMask,
             QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask,
             QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

int OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& results, unsigned layerMask,
                  QueryTriggerInteraction triggers) {
    // Cleared before the backend check, so that an early return leaves no colliders from a
    // previous call.
    results.clear();
    Backend* b = CurrentBackend();
    if (!b) return 0;
    auto found = b->OverlapSphere(centre, radius, layerMask, triggers);
    // Copied out because the next query reuses the buffer behind the span.
    results.insert(results.end(), found.begin(), found.end());
    return int(results.size());
}

std::span<Collider* const> OverlapSphere(Vector3 centre, float radius, unsigned layerMask,
                                         QueryTriggerInteraction triggers) {
    Backend* b = CurrentBackend();
    if (!b) return {};
    return b->OverlapSphere(centre, radius, layerMask, triggers);
}

Vector3 gravity() {
    Backend* b = CurrentBackend();
    return b ? b->gravity() : Vector3(0, -9.81f, 0);
}

void SetGravity(Vector3 g) {
    if (Backend* b = CurrentBackend()) b->SetGravity(g);
}

bool queriesHitTriggers() {
    Backend* b = CurrentBackend();
    return b ? b->queriesHitTriggers : true;
}

void SetQueriesHitTriggers(bool on) {
    if (Backend* b = CurrentBackend()) b->queriesHitTriggers = on;
}

bool autoSyncTransforms() {
    Backend* b = CurrentBackend();
    return b ? b->autoSyncTransforms : true;
}

void SetAutoSyncTransforms(bool on) {
    if (Backend* b = CurrentBackend()) b->autoSyncTransforms = on;
}

void SyncTransforms() {
    if (Backend* b = CurrentBackend()) b->SyncNow();
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The matrix stores which pairs collide, the opposite of ignore, hence the negation here and
    // in the getter.
    if (Backend* b = CurrentBackend()) b->SetLayerCollision(layerA, layerB, !ignore);
}

bool GetIgnoreLayerCollision(int layerA, int layerB) {
    Backend* b = CurrentBackend();
    // LayersCollide keeps only the low five bits of a layer, so 33 is read as 1.
    return b && !b->LayersCollide(layerA, layerB);
}

}  // namespace zapper::Physics

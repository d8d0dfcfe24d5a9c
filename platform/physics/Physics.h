#pragma once
// Physics queries and settings over the current world's PhysicsWorld module.
// With no module every query misses and the settings keep their defaults.
//
// Queries see every registered collider at its current transform: transforms
// changed by game code since the last step are pushed to the physics world
// first (autoSyncTransforms, on by default). They never allocate once their
// buffers have grown; OverlapSphere fills a vector the caller keeps, or
// returns a span over a buffer reused by the next query.
#include <span>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace zapper {

class Collider;

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // as Physics::queriesHitTriggers() says (true by default)
    Ignore,
    Collide,
};

namespace Physics {

inline constexpr float kMaxRayDistance = 10000;  // longer rays are cut to this length

// The nearest collider along the ray within maxDistance whose object's layer
// is in layerMask, by the trigger rule. Colliders that contain the origin are
// not hit. A zero direction or a non-positive distance hits nothing.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
             float maxDistance = Mathf::Infinity,
             unsigned layerMask = LayerMask::kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
             unsigned layerMask = LayerMask::kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
             unsigned layerMask = LayerMask::kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Every collider touching or inside the sphere whose layer is in layerMask, by
// the trigger rule, in creation order of the colliders. Pointers are valid for
// the current call.
int OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& results,
                  unsigned layerMask = LayerMask::kAll,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// The same into a buffer owned by the module, valid until the next query.
std::span<Collider* const> OverlapSphere(
    Vector3 centre, float radius, unsigned layerMask = LayerMask::kAll,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// World gravity, units per second squared; (0, -9.81, 0) by default.
Vector3 gravity();
void SetGravity(Vector3 g);

// Whether queries with UseGlobal see triggers (true by default).
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool on);

// Whether queries push changed transforms first (true by default); with it
// off, queries see the world as of the last step or SyncTransforms call.
bool autoSyncTransforms();
void SetAutoSyncTransforms(bool on);
void SyncTransforms();

// The layer collision matrix: all pairs collide by default. Applies to
// contacts and triggers, not to queries (which use masks).
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);

}  // namespace Physics

}  // namespace zapper

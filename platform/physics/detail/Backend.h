#pragma once
// Private to platform/physics: the Bullet world behind PhysicsWorld and the
// records tying components to Bullet objects. Nothing outside platform/physics
// includes this header; no Bullet type reaches game code.
//
// Records:
// - ColliderRec, one per registered collider: its scaled shape and the
//   analytic geometry queries use.
// - BodyRec, one per Bullet collision object:
//   * a rigid body (Dynamic or Kinematic), owned by a Rigidbody; its shape is
//     its one solid collider, or a compound of several (children in creation
//     order), or a placeholder that collides with nothing when it has none;
//   * a static collider (no rigid body);
//   * an attached trigger: a trigger collider moving with a rigid body, kept as
//     its own kinematic object so it never gives collision response;
//   * a character controller: a kinematic capsule that never rotates.
// Records live in vectors of unique_ptr and know their index, for O(1) removal.
//
// Registration changes tear a body's Bullet object down at once and build it
// again at the next step or query (FlushBuilds), so a burst of changes costs
// one build. Broadphase AABBs are refreshed only for bodies that moved
// (UpdateStaleAabbs), by the first query after the move or by the step.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/SmallBlocks.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace zapper {
class GameObject;
class Collider;
}  // namespace zapper

namespace zapper::physics_detail {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {float(q.x()), float(q.y()), float(q.z()), float(q.w())};
}

// A world pose as the transform hierarchy gives it, compared bit for bit to
// tell whether game code moved an object.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;  // lossy scale
    bool SamePlace(const Pose& o) const {
        return position.x == o.position.x && position.y == o.position.y &&
               position.z == o.position.z && rotation.x == o.rotation.x &&
               rotation.y == o.rotation.y && rotation.z == o.rotation.z &&
               rotation.w == o.rotation.w;
    }
    bool SameScale(const Pose& o) const {
        return scale.x == o.scale.x && scale.y == o.scale.y && scale.z == o.scale.z;
    }
};
Pose WorldPoseOfChild(const Transform& t);
inline Pose WorldPose(const Transform& t) {
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    return WorldPoseOfChild(t);
}
// The pose of `object` in the frame of `body` (rotation and translation; the
// scale is the object's own lossy scale).
Pose RelativePose(const GameObject& body, const GameObject& object);

// Analytic shape in the collider's shape frame, already scaled: what ray
// containment, closest points and overlaps use.
struct Geometry {
    enum class Type : uint8_t { Box, Sphere, Capsule, Hull };
    Type type = Type::Box;
    btVector3 half{0.5f, 0.5f, 0.5f};        // box half extents
    btScalar radius = 0.5f;                  // sphere, capsule
    btScalar halfSegment = 0;                // capsule: half the distance between the cap centres
    int axis = 1;                            // capsule axis
    btAlignedObjectArray<btVector4> planes;  // hull: (n, d) with n·x <= d inside
};

// Inside, strictly (surface points are outside), in the shape frame.
bool GeometryContains(const Geometry& g, const btVector3& local);
// The nearest point of the shape to `local`, in the shape frame; `local` when
// inside. False for a hull point outside (callers use ClosestOnConvex).
bool GeometryClosest(const Geometry& g, const btVector3& local, btVector3& out);
btVector3 ClosestOnConvex(const btConvexShape& shape, const btTransform& world, const btVector3& p);

struct BodyRec;
class Backend;

// Records are made and dropped whenever a collider or a rigid body is
// enabled and disabled (a robot summoned, an effect spawned): they, and the
// lists in them, come from the small blocks.
struct ColliderRec : SmallBlockObject {
    Backend* backend = nullptr;
    Collider* collider = nullptr;  // valid while registered
    GameObject* object = nullptr;  // the collider's object
    uint64_t serial = 0;           // the collider's creation order
    ObjectId id;                   // the collider's handle
    uint32_t reg = 0;              // registration number: re-enabling makes new contacts
    size_t index = 0;              // in Backend::colliders_
    bool trigger = false;
    bool controller = false;
    bool upright = false;
    Vector3 center;      // scaled local offset of the shape (object axes)
    Vector3 builtScale;  // lossy scale the shape was built for
    Geometry geom;
    std::shared_ptr<btCollisionShape> shape;  // shared by colliders of the same size (SharedShape)
    BodyRec* body = nullptr;                  // the Bullet object it is part of
    btTransform inBody = btTransform::getIdentity();  // shape frame in the body frame
    Pose relative;  // solid collider on a rigid body's descendant: pose vs the body's object
};

enum class BodyKind : uint8_t { Static, Dynamic, Kinematic };

// What the contact pass needs of a collider, copied into its body for the
// usual one-collider body so that the pass reads the body record only.
struct ColliderTag {
    uint64_t serial = 0;
    uint32_t reg = 0;
    bool trigger = false;
    ObjectId id;
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    const BodyRec* body = nullptr;
};

struct BodyRec : SmallBlockObject {
    // What every pass reads comes first (two cache lines).
    GameObject* driver = nullptr;  // whose world pose places the body
    std::unique_ptr<btCollisionObject> co;
    Pose synced;  // driver pose last pushed to or read from Bullet
    int layer = 0;
    BodyKind kind = BodyKind::Static;
    bool trigger = false;         // a trigger object (no response)
    bool placeholder = false;     // a rigid body without solid colliders
    bool upright = false;         // ignore the driver's rotation (controllers)
    bool aabbFresh = false;       // the broadphase AABB matches the current transform
    bool childColliders = false;  // rigid body: some solid collider sits on a descendant
    bool localIdentity = true;    // bodyLocal is the identity
    bool pendingForces = false;   // the rigid body has forces to apply at the next step
    bool rbElsewhere = false;  // rigid body on another object than its collider (attached triggers)
    bool hasPrev = false;
    bool dirty = false;        // waits in Backend::dirty_ to be built
    Rigidbody* rb = nullptr;   // rigid bodies only
    BodyRec* owner = nullptr;  // rigid body (itself) or an attached trigger's rigid body
    SmallBlockVector<ColliderRec*> colliders;  // solid colliders (rigid body) or the one collider
    std::unique_ptr<btCompoundShape> compound;
    ColliderTag first;                                   // colliders[0], when there is no compound
    btVector3 linVel{0, 0, 0}, angVel{0, 0, 0};          // at the start of the step
    btVector3 prevOrigin{0, 0, 0};                       // kinematic: origin at the last step
    btTransform bodyLocal = btTransform::getIdentity();  // body frame in the driver's frame
    // The rest.
    Backend* backend = nullptr;
    size_t index = 0;                         // in Backend::bodies_
    uint32_t ownerTag = 0;                    // rigid bodies: a number of their own, never 0
    SmallBlockVector<ColliderRec*> triggers;  // rigid body: its attached trigger colliders
    std::unique_ptr<btCollisionShape> placeholderShape;

    bool HasRigidbody() const { return kind != BodyKind::Static; }
    // The collider a contact or hit names by child index (-1: the only one).
    ColliderRec* ColliderAt(int child) const {
        if (colliders.empty()) return nullptr;
        if (child < 0 || size_t(child) >= colliders.size()) return colliders[0];
        return colliders[size_t(child)];
    }
};

// Fetches the records of bodies_[i + 8] (and the pointer list further on)
// ahead of a pass over the bodies: their objects sit all over the heap, and
// a pass over a thousand of them is otherwise a thousand serial cache misses.
inline void PrefetchAhead(const std::vector<std::unique_ptr<BodyRec>>& bodies, size_t i);

inline BodyRec* BodyOf(const btCollisionObject* co) {
    return static_cast<BodyRec*>(co->getUserPointer());
}

inline ColliderTag TagOf(const ColliderRec& r) {
    return {r.serial, r.reg, r.trigger, r.id, r.collider, r.object, r.body};
}

// Prefetches are given addresses of members, never byte offsets into a
// class, so that they follow the layouts when these change.
constexpr size_t kCacheLine = 64;

// Every cache line of `bytes` bytes from `p`.
inline void PrefetchBytes(const void* p, size_t bytes) {
    const char* c = static_cast<const char*>(p);
    for (size_t k = 0; k < bytes; k += kCacheLine) __builtin_prefetch(c + k);
    __builtin_prefetch(c + bytes - 1);
}
template <class T>
inline void PrefetchObject(const T& x) {
    PrefetchBytes(&x, sizeof(T));
}

// What the passes read of a game object: its tag, layer, active flags and
// transform, and its component list. GameObject declares them in that order,
// from the tag to the component list; the span is taken either way round.
inline void PrefetchGameObject(const GameObject& o) {
    const char* first = reinterpret_cast<const char*>(&o.tag());
    const char* last = reinterpret_cast<const char*>(&o.components());
    if (first > last) std::swap(first, last);
    PrefetchBytes(first, size_t(last - first) + sizeof(o.components()));
}

inline void PrefetchAhead(const std::vector<std::unique_ptr<BodyRec>>& bodies, size_t i) {
    constexpr size_t kFar = 16, kNear = 8;
    if (i + kFar < bodies.size()) {
        // The part every pass reads: from the start up to `backend`.
        const BodyRec* far = bodies[i + kFar].get();
        PrefetchBytes(far, size_t(reinterpret_cast<const char*>(&far->backend) -
                                  reinterpret_cast<const char*>(far)));
    }
    if (i + kNear < bodies.size()) {
        const BodyRec* b = bodies[i + kNear].get();
        PrefetchGameObject(*b->driver);
        // The Bullet object's world and interpolation transforms.
        if (const btCollisionObject* co = b->co.get()) {
            PrefetchObject(co->getWorldTransform());
            PrefetchObject(co->getInterpolationWorldTransform());
        }
    }
}

// Contact pair identity: the two colliders in creation order and their
// registration numbers.
struct PairKey {
    uint64_t lo = 0, hi = 0;
    uint32_t loReg = 0, hiReg = 0;
    bool operator==(const PairKey&) const = default;
    bool operator<(const PairKey& o) const {
        if (lo != o.lo) return lo < o.lo;
        if (hi != o.hi) return hi < o.hi;
        if (loReg != o.loReg) return loReg < o.loReg;
        return hiReg < o.hiReg;
    }
};

// One touching pair after a step, copied out of Bullet.
struct PairContact {
    PairKey key;
    bool trigger = false;
    bool isNew = false;
    bool resting = false;     // neither side awake: no stay message
    Ref<Collider> a, b;       // a is the earlier-created collider
    Ref<Rigidbody> rbA, rbB;  // set only when the rigid body sits on another object
    // The same colliders and their objects, valid from the gathering to the end
    // of the dispatch (removal waits for the frame's sweep); for prefetching
    // and liveness checks.
    Collider* colA = nullptr;
    Collider* colB = nullptr;
    GameObject* objA = nullptr;
    GameObject* objB = nullptr;
    Vector3 relVel;  // velocity of b minus velocity of a at the first point
    int count = 0;
    ContactPoint points[Collision::kMaxContacts];  // normals from b towards a
};

class Backend {
  public:
    Backend();
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Registration (components call these from OnEnable/OnDisable/setters).
    void AddCollider(Collider& c);
    void RemoveCollider(ColliderRec* r);
    void ColliderChanged(ColliderRec* r);  // shape parameters or trigger flag
    void AddRigidbody(Rigidbody& rb);
    void RemoveRigidbody(BodyRec* b);
    void RigidbodyChanged(BodyRec* b);

    // The step (PhysicsWorld::FixedStep).
    void Step(float dt);

    // Queries.
    void SyncForQuery();  // SyncTransforms for a query, when autoSyncTransforms
    void SyncNow() { SyncTransforms(true); }
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                 unsigned mask, QueryTriggerInteraction triggers);
    std::span<Collider* const> OverlapSphere(Vector3 centre, float radius, unsigned mask,
                                             QueryTriggerInteraction triggers);
    Vector3 ClosestPoint(const ColliderRec& r, Vector3 p) const;
    // Closest point over a rigid body's colliders; false when it has none.
    bool ClosestPointOfBody(const BodyRec& b, Vector3 p, Vector3& out) const;
    int MoveController(ColliderRec& r, Vector3 motion, float gap);
    void ApplyExplosion(BodyRec& b, float force, Vector3 centre, float radius, float up,
                        ForceMode mode);

    // Settings.
    Vector3 gravity() const { return FromBt(world_->getGravity()); }
    void SetGravity(Vector3 g);
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = true;
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const { return (layerMatrix_[a & 31] >> (b & 31)) & 1u; }

    size_t BodyCount() const { return bodies_.size(); }
    size_t ColliderCount() const { return colliders_.size(); }
    size_t ContactPairCount() const { return prevKeys_.size(); }
    void NoteForces(BodyRec& b) { b.pendingForces = true; }

    btDiscreteDynamicsWorld& world() { return *world_; }

  private:
    friend struct BroadphaseFilter;

    // Bodies.
    BodyRec* NewBody(BodyKind kind);
    void DestroyBody(BodyRec* b);
    // Rebuilds the Bullet object from the records at the driver's current
    // pose, keeping a rigid body's velocity; `reshape` rebuilds the shapes too.
    void RebuildBody(BodyRec* b, bool reshape = false);
    // Registration changes tear the Bullet object down at once (so that it
    // stops colliding and being hit) and build it again at the next step or
    // query, once, in registration order.
    void MarkDirty(BodyRec* b);
    void FlushBuilds();
    void TearDown(BodyRec& b);
    void Build(BodyRec& b, bool reshape);
    void BuildRigidBody(BodyRec& b);
    void BuildSingle(BodyRec& b);
    void AddToWorld(BodyRec& b);
    void RemoveFromWorld(BodyRec& b);
    void PlaceBody(BodyRec& b, const Pose& pose, bool teleport);
    btTransform BodyTransform(const BodyRec& b, const Pose& pose) const;
    BodyRec* FindRigidbodyFor(GameObject& o) const;
    void Attach(ColliderRec* r);
    void Detach(ColliderRec* r);
    void ClaimColliders(GameObject& o, bool root, SmallBlockVector<ColliderRec*>& out);
    void BuildShape(ColliderRec& r);
    void ComputeRelative(ColliderRec& r, const BodyRec& b) const;
    btTransform ColliderWorld(const ColliderRec& r) const;

    // Step parts.
    // Pushes changed transforms to the bodies; with stepDt > 0 it also applies
    // the accumulated forces and notes the velocities at the start of the step.
    void SyncTransforms(bool forQuery, float stepDt = 0);
    void PrepareForStep(BodyRec& b, float dt);
    void MarkMoved(BodyRec& b) { b.aabbFresh = false; }

  public:
    // Bullet's AABB pass (the world's updateAabbs) and queries: only bodies
    // that moved since their last update.
    void UpdateStaleAabbs();

  private:
    void WriteBack();
    void GatherContacts();
    void Dispatch();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<std::unique_ptr<ColliderRec>> colliders_;
    uint32_t nextReg_ = 1;
    uint32_t nextOwnerTag_ = 1;
    uint32_t layerMatrix_[32];
    float lastDt_ = 0.02f;

    // Primitive shapes of equal kind and size are shared: many robots of one
    // size then use one shape, as a hand-written Bullet program would.
    using ShapeKey = std::tuple<int, float, float, float>;
    std::shared_ptr<btCollisionShape> SharedShape(
        const ShapeKey& key, std::unique_ptr<btCollisionShape> (*make)(const ShapeKey&));
    // A collider whose scale changes (a robot growing, a tween) gets a shape
    // of a new size at every step: the cache's nodes come from the small
    // blocks.
    using ShapeCache =
        std::map<ShapeKey, std::weak_ptr<btCollisionShape>, std::less<>,
                 SmallBlockAllocator<std::pair<const ShapeKey, std::weak_ptr<btCollisionShape>>>>;
    ShapeCache shapes_;

    // Reused buffers: no allocation per step or query once grown.
    std::vector<PairContact> contacts_;  // the first contactCount_ are this step's
    size_t contactCount_ = 0;
    std::vector<std::pair<PairKey, uint32_t>> order_;  // contacts_ sorted by key
    std::vector<PairKey> prevKeys_, curKeys_;
    std::vector<BodyRec*> found_;
    std::vector<Collider*> overlap_;
    btAlignedObjectArray<const btDbvtNode*> stack_;
    std::vector<ColliderRec*> scratch_;
    std::vector<BodyRec*> dirty_;
};

// The backend of the current world's PhysicsWorld, or null.
Backend* CurrentBackend();

}  // namespace zapper::physics_detail

// Ray casts, sphere overlaps, the character controller's move and explosion
// forces. Every query runs on reused buffers and stack-allocated Bullet
// helpers: no heap allocation per call once the buffers have grown.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/detail/Backend.h"

namespace zapper::physics_detail {

namespace {

// An explicit Collide wins over the global setting, UseGlobal follows it, and other values leave
// triggers out.
bool HitsTriggers(QueryTriggerInteraction q, bool global) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && global);
}

// Layer n is bit n of the mask, so layer 5 needs 1 << 5 = 32 set. The & 31 keeps the shift within
// the mask's width.
bool Accept(const ColliderRec& c, unsigned mask, bool triggers) {
    return ((mask >> (unsigned(c.object->layer()) & 31u)) & 1u) && (triggers || !c.trigger);
}

// Filters twice: by body before the exact test, then by collider on each reported hit, since a
// compound's colliders may differ in layer or trigger state.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(const Backend& b, const btVector3& from, unsigned mask, bool triggers)
        : backend(b), from(from), mask(mask), triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const BodyRec* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!b || b->colliders.empty()) return false;
        if (b->colliders.size() == 1) return Accept(*b->colliders[0], mask, triggers);
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        const BodyRec* b = BodyOf(r.m_collisionObject);
        // For a compound, Bullet passes the child's index in m_triangleIndex; a single shape has
        // no such info and uses its only collider.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* c = b->compound ? b->ColliderAt(child) : b->colliders[0];
        // Returning the fraction unchanged refuses the hit without shortening the ray, so
        // colliders behind this one can still be found.
        if (!c || !Accept(*c, mask, triggers)) return m_closestHitFraction;
        // Colliders that contain the origin are not hit.
        btTransform world = r.m_collisionObject->getWorldTransform() * c->inBody;
        if (GeometryContains(c->geom, world.invXform(from))) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    const Backend& backend;
    btVector3 from;
    unsigned mask;
    bool triggers;
    ColliderRec* hit = nullptr;
    btVector3 normal{0, 1, 0};
};

// Turns tree leaves into body records. The match is by bounding box only, so the caller must still
// test the real shapes.
struct CollectBodies final : btDbvt::ICollide {
    explicit CollectBodies(std::vector<BodyRec*>& out) : out(out) {}
    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        if (BodyRec* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)))
            out.push_back(b);
    }
    std::vector<BodyRec*>& out;
};

// The controller's sweep: the nearest solid surface it moves into.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const Backend& b, const BodyRec& self, const btVector3& dir)
        : backend(b), self(self), dir(dir) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const BodyRec* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!b || b == &self || b->trigger || b->placeholder || b->colliders.empty()) return false;
        // Bodies the controller's layer does not collide with never reach the exact sweep.
        return backend.LayersCollide(self.layer, b->layer);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        // Surfaces the motion leaves or runs along do not stop it (this is
        // how a controller that starts touching or overlapping gets free).
        if (n.dot(dir) >= btScalar(-1e-4)) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = n.safeNormalize();
        // Despite the field's name, Bullet gives this point in world space, which is what
        // MoveController compares it with.
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }

    const Backend& backend;
    const BodyRec& self;
    btVector3 dir;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
};

}  // namespace

bool Backend::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      unsigned mask, QueryTriggerInteraction triggers) {
    Vector3 dir = direction.Normalized();
    // The negated comparison also turns away a NaN distance. An infinite one passes and is cut to
    // kMaxRayDistance below.
    if (dir.SqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    float length = std::min(maxDistance, Physics::kMaxRayDistance);
    // Must come before the cast, which sees only what is in the Bullet world.
    SyncForQuery();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback cb(*this, from, mask, HitsTriggers(triggers, queriesHitTriggers));
    world_->rayTest(from, to, cb);
    if (!cb.hit) return false;
    // The fraction is of the clamped length: 0.25 of a 20 unit ray is 5 units. On a miss the
    // function has already returned, with hit unchanged.
    float distance = float(cb.m_closestHitFraction) * length;
    hit.colliderRef = cb.hit->collider;
    hit.distance = distance;
    hit.point = origin + dir * distance;
    hit.normal = FromBt(cb.normal.safeNormalize());
    return true;
}

// The span looks into overlap_, which the next call clears and refills, so callers must use or
// copy the result before then.
std::span<Collider* const> Backend::OverlapSphere(Vector3 centre, float radius, unsigned mask,
                                                  QueryTriggerInteraction triggers) {
    overlap_.clear();
    // Rejects negative and NaN radii. Zero is allowed and finds the colliders that hold the point,
    // since their closest point is the point itself.
    if (!(radius >= 0)) return overlap_;
    SyncForQuery();
    btVector3 c = ToBt(centre), r(radius, radius, radius);
    btDbvtVolume volume = btDbvtVolume::FromMM(c - r, c + r);
    found_.clear();
    CollectBodies collect(found_);
    // Bullet keeps recently moved and settled proxies in separate trees, so both are searched.
    for (btDbvt& set : broadphase_->m_sets)
        set.collideTVNoStackAlloc(set.m_root, volume, stack_, collect);
    bool hitTriggers = HitsTriggers(triggers, queriesHitTriggers);
    float r2 = radius * radius;
    for (BodyRec* b : found_)
        for (ColliderRec* col : b->colliders)
            if (Accept(*col, mask, hitTriggers) &&
                (ClosestPoint(*col, centre) - centre).SqrMagnitude() <= r2)
                overlap_.push_back(col->collider);
    // Tree order depends on how bodies have moved; sorting by serial gives callers an order that
    // does not.
    std::sort(overlap_.begin(), overlap_.end(),
              [](const Collider* x, const Collider* y) { return x->Serial() < y->Serial(); });
    return overlap_;
}

// Sweeps the shape along the motion and slides along what it meets, in at most four passes. The
// flags gather the contacts of all passes, so one move can report both below and sides.
int Backend::MoveController(ColliderRec& r, Vector3 motion, float gap) {
    SyncForQuery();
    BodyRec& b = *r.body;
    // The controller always starts from where its transform is, even when
    // queries do not push transforms (a teleported player moves from there).
    if (Pose pose = WorldPose(r.object->transform()); !pose.SamePlace(b.synced)) {
        PlaceBody(b, pose, false);
        // The broadphase box must follow the body at once, or later queries would look for it at
        // the old place.
        world_->updateSingleAabb(b.co.get());
        b.aabbFresh = true;
    }
    auto* shape = static_cast<btConvexShape*>(r.shape.get());
    btVector3 pos = b.co->getWorldTransform().getOrigin();
    const btVector3 original = ToBt(motion);
    btVector3 remaining = original;
    int flags = kCollidedNone;
    for (int iteration = 0; iteration < 4; ++iteration) {
        btScalar len = remaining.length();
        if (len < btScalar(1e-7)) break;
        btVector3 dir = remaining / len;
        // A new callback each pass, because the direction has changed and the closest fraction
        // must start again at 1.
        SweepCallback cb(*this, b, dir);
        btTransform from(btQuaternion::getIdentity(), pos),
            to(btQuaternion::getIdentity(), pos + remaining);
        world_->convexSweepTest(shape, from, to, cb, 0);
        if (!cb.hasHit()) {
            pos += remaining;
            break;
        }
        btScalar f = cb.m_closestHitFraction;
        btVector3 touching = pos + dir * (f * len);
        // Stops short by gap: with f 0.5, len 2 and gap 0.05 it advances 0.95, not 1. The max
        // keeps a controller already closer than gap from being pulled backwards.
        pos += dir * std::max<btScalar>(0, f * len - gap);
        // Where it touched: below the lower cap's centre, above the upper's, or the sides.
        if (cb.point.y() < touching.y() - r.geom.halfSegment)
            flags |= kCollidedBelow;
        else if (cb.point.y() > touching.y() + r.geom.halfSegment)
            flags |= kCollidedAbove;
        else
            flags |= kCollidedSides;
        // Slide: what is left of the motion, less its part into the surface.
        remaining *= (1 - f);
        // On a floor with normal (0, 1, 0), a remainder of (1, -1, 0) becomes (1, 0, 0).
        remaining -= cb.normal * remaining.dot(cb.normal);
        // Stops once sliding would no longer advance along the requested motion, so a corner
        // cannot send the controller back.
        if (remaining.dot(original) <= 0) break;
    }
    Transform& t = r.object->transform();
    // pos is the shape's centre, so r.center comes off to get the object's position. The body is
    // then placed from the pose read back from the transform, keeping the two in step.
    t.SetPosition(FromBt(pos) - r.center);
    PlaceBody(b, WorldPose(t), false);
    world_->updateSingleAabb(b.co.get());
    b.aabbFresh = true;
    return flags;
}

// Needs a body with b.rb set. Distance runs to the nearest collider surface, not the centre, so
// large bodies are reached sooner.
void Backend::ApplyExplosion(BodyRec& b, float force, Vector3 centre, float radius, float up,
                             ForceMode mode) {
    SyncForQuery();
    Vector3 mass = FromBt(b.co->getWorldTransform().getOrigin());  // the centre of mass
    Vector3 closest;
    if (!ClosestPointOfBody(b, centre, closest)) closest = mass;
    float d = (closest - centre).Magnitude();
    // A radius of zero or less means no limit and no falloff.
    if (radius > 0 && d > radius) return;
    // Inside the body the push goes towards the centre of mass.
    Vector3 target = d > 1e-6f ? closest : mass;
    // up lowers only the point the push comes from, not the distance: with centre at the origin,
    // up 1 and target (1, 0, 0), the push goes along (1, 1, 0).
    Vector3 dir = (target - (centre - Vector3::up() * up)).Normalized();
    if (dir.SqrMagnitude() == 0) return;
    // Falls off linearly: force 100 and radius 10 at distance 4 give 60, and nothing at the rim.
    float strength = radius > 0 ? force * (1 - d / radius) : force;
    b.rb->AddForce(dir * strength, mode);
}

}  // namespace zapper::physics_detail

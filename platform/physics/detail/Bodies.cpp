// Registration of colliders and rigid bodies, building their Bullet objects,
// and keeping them in step with the transforms before a step or a query.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/Backend.h"
#include "platform/physics/detail/BulletBlocks.h"

namespace zapper::physics_detail {

namespace {
constexpr float kFriction = 0.6f;
constexpr float kPlaceholderRadius = 0.01f;
// Speeds under which a dynamic body counts as at rest (units and radians per second).
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// Broadphase pair filter: the layer matrix and who may meet whom. Pairs that
// can give neither a collision nor a trigger message, nor a response, are
// never made.
}  // namespace

// What the broadphase filter needs sits in each proxy's filter group and mask
// (our queries and sweeps never use Bullet's own group test), so deciding a
// pair reads only the two proxies:
//   group: bits 0-4 the layer, then trigger, has a rigid body, dynamic, and
//          "collides with nothing" (a rigid body without solid colliders);
//   mask:  the rigid body the object is part of (0 for none).
constexpr int kLayerBits = 31;
constexpr int kTriggerBit = 1 << 5;
constexpr int kRigidBit = 1 << 6;
constexpr int kDynamicBit = 1 << 7;
constexpr int kNothingBit = 1 << 8;

struct BroadphaseFilter final : btOverlapFilterCallback {
    explicit BroadphaseFilter(const Backend& b) : backend(b) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const int g0 = p0->m_collisionFilterGroup, g1 = p1->m_collisionFilterGroup;
        const int any = g0 | g1;
        if (any & kNothingBit) return false;
        if (p0->m_collisionFilterMask && p0->m_collisionFilterMask == p1->m_collisionFilterMask)
            return false;  // parts of one rigid body
        if (!backend.LayersCollide(g0 & kLayerBits, g1 & kLayerBits)) return false;
        if (any & kTriggerBit) return (any & kRigidBit) != 0;
        return (any & kDynamicBit) != 0;
    }
    const Backend& backend;
};

// Bullet's world, with its AABB pass limited to bodies that moved: the step
// then refreshes only what neither a query nor an earlier pass did.
class ZapperDynamicsWorld final : public btDiscreteDynamicsWorld {
  public:
    ZapperDynamicsWorld(Backend& backend, btDispatcher* d, btBroadphaseInterface* b,
                        btConstraintSolver* s, btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c), backend_(backend) {}
    void updateAabbs() override { backend_.UpdateStaleAabbs(); }

  private:
    Backend& backend_;
};

Backend* CurrentBackend() {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    PhysicsWorld* m = w->GetModule<PhysicsWorld>();
    return m ? &m->backend() : nullptr;
}

Backend::Backend() {
    for (uint32_t& row : layerMatrix_) row = 0xffffffffu;
    UseBulletBlockPool();
    // Bullet's default pools hold 4,096 contact manifolds and as many
    // collision algorithms, about 4 MB written through when the world is
    // made: a tenth of a level's start. A room needs a few dozen; past the
    // pool's size Bullet takes blocks from the block pool instead.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<ZapperDynamicsWorld>(*this, dispatcher_.get(), broadphase_.get(),
                                                   solver_.get(), config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    filter_ = std::make_unique<BroadphaseFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Room for a busy room's contacts: a list that outgrows its room in play
    // takes from the heap at that moment.
    constexpr size_t kContactRoom = 128;
    contacts_.reserve(kContactRoom);
    order_.reserve(kContactRoom);
    prevKeys_.reserve(kContactRoom);
    curKeys_.reserve(kContactRoom);
}

Backend::~Backend() {
    // Components outliving the module become inert.
    for (auto& r : colliders_) r->collider->rec_ = nullptr;
    for (auto& b : bodies_) {
        TearDown(*b);
        if (b->rb) b->rb->body_ = nullptr;
    }
    bodies_.clear();
    colliders_.clear();
    world_.reset();
}

// ---------------------------------------------------------------------------
// Body records.
BodyRec* Backend::NewBody(BodyKind kind) {
    auto b = std::make_unique<BodyRec>();
    b->backend = this;
    b->kind = kind;
    b->index = bodies_.size();
    bodies_.push_back(std::move(b));
    return bodies_.back().get();
}

void Backend::DestroyBody(BodyRec* b) {
    if (b->dirty) std::erase(dirty_, b);
    TearDown(*b);
    size_t i = b->index;
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
}

void Backend::AddToWorld(BodyRec& b) {
    int group = (b.layer & kLayerBits) | (b.trigger ? kTriggerBit : 0) |
                (b.HasRigidbody() ? kRigidBit : 0) |
                (b.kind == BodyKind::Dynamic ? kDynamicBit : 0) | (b.placeholder ? kNothingBit : 0);
    int mask = b.owner ? int(b.owner->ownerTag) : 0;
    if (auto* body = btRigidBody::upcast(b.co.get())) {
        world_->addRigidBody(body, group, mask);
        if (b.rb && !b.rb->useGravity_) body->setGravity(btVector3(0, 0, 0));
    } else {
        world_->addCollisionObject(b.co.get(), group, mask);
    }
}

void Backend::RemoveFromWorld(BodyRec& b) {
    if (b.co && b.co->getBroadphaseHandle()) world_->removeCollisionObject(b.co.get());
}

btTransform Backend::BodyTransform(const BodyRec& b, const Pose& pose) const {
    btTransform t(b.upright ? btQuaternion::getIdentity() : ToBt(pose.rotation),
                  ToBt(pose.position));
    return b.localIdentity ? t : t * b.bodyLocal;
}

void Backend::PlaceBody(BodyRec& b, const Pose& pose, bool teleport) {
    btTransform t = BodyTransform(b, pose);
    b.co->setWorldTransform(t);
    // A kinematic body keeps its interpolation transform: the step derives
    // its velocity from the difference.
    if (teleport || b.kind == BodyKind::Dynamic) b.co->setInterpolationWorldTransform(t);
    // Game code moved a body: it is simulated again from here.
    if (b.kind == BodyKind::Dynamic) b.co->activate(true);
    b.synced = pose;
    b.aabbFresh = false;
}

Pose RelativePose(const GameObject& body, const GameObject& object) {
    Pose b = WorldPose(body.transform());
    Pose o = WorldPose(object.transform());
    Quaternion inv = b.rotation.Inverse();
    return {inv * (o.position - b.position), inv * o.rotation, o.scale};
}

void Backend::ComputeRelative(ColliderRec& r, const BodyRec& b) const {
    if (r.object == b.driver)
        r.relative = {Vector3::zero(), Quaternion::identity(), r.builtScale};
    else
        r.relative = RelativePose(*b.driver, *r.object);
}

void Backend::BuildSingle(BodyRec& b) {
    ColliderRec& r = *b.colliders[0];
    b.upright = r.upright;
    b.bodyLocal = btTransform(btQuaternion::getIdentity(), ToBt(r.center));
    r.inBody.setIdentity();
    int flags = 0;
    if (r.controller) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r.shape.get());
        info.m_friction = kFriction;
        b.co = std::make_unique<btRigidBody>(info);
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        b.co = std::make_unique<btCollisionObject>();
        b.co->setCollisionShape(r.shape.get());
        b.co->setFriction(kFriction);
        flags = b.kind == BodyKind::Static ? btCollisionObject::CF_STATIC_OBJECT
                                           : btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.co->setCollisionFlags(flags);
    // Kinematic objects stay awake so that they meet resting bodies. Static
    // ones stay "active" too: Bullet then settles a static-dynamic pair on the
    // static side, without touching the dynamic body (their AABBs are ours
    // to update, see UpdateStaleAabbs).
    b.co->forceActivationState(b.kind == BodyKind::Static ? ACTIVE_TAG : DISABLE_DEACTIVATION);
}

void Backend::BuildRigidBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    b.kind = rb.isKinematic_ ? BodyKind::Kinematic : BodyKind::Dynamic;
    b.trigger = false;
    b.owner = &b;
    b.upright = false;
    std::sort(b.colliders.begin(), b.colliders.end(),
              [](const ColliderRec* x, const ColliderRec* y) { return x->serial < y->serial; });
    auto localOf = [](const ColliderRec& r) {
        return btTransform(ToBt(r.relative.rotation), ToBt(r.relative.position)) *
               btTransform(btQuaternion::getIdentity(), ToBt(r.center));
    };
    btCollisionShape* shape = nullptr;
    b.placeholder = b.colliders.empty();
    b.bodyLocal.setIdentity();
    if (b.colliders.size() == 1) {
        ColliderRec& r = *b.colliders[0];
        ComputeRelative(r, b);
        b.bodyLocal = localOf(r);
        r.inBody.setIdentity();
        shape = r.shape.get();
    } else if (b.colliders.size() > 1) {
        // No AABB tree: small compounds are walked child by child, and tree
        // queries would allocate.
        b.compound = std::make_unique<btCompoundShape>(false, int(b.colliders.size()));
        for (ColliderRec* r : b.colliders) {
            ComputeRelative(*r, b);
            r->inBody = localOf(*r);
            b.compound->addChildShape(r->inBody, r->shape.get());
        }
        shape = b.compound.get();
    } else {
        b.placeholderShape = std::make_unique<btSphereShape>(kPlaceholderRadius);
        shape = b.placeholderShape.get();
    }
    float mass = b.kind == BodyKind::Dynamic ? std::max(rb.mass_, 1e-6f) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_friction = kFriction;
    info.m_restitution = 0;
    // Per-second drag d as Bullet's per-second retention (1 - damping).
    info.m_linearDamping = btScalar(1 - std::exp(-std::max(rb.drag_, 0.0f)));
    info.m_angularDamping = btScalar(1 - std::exp(-std::max(rb.angularDrag_, 0.0f)));
    auto body = std::make_unique<btRigidBody>(info);
    if (b.kind == BodyKind::Kinematic)
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.placeholder)
        body->setCollisionFlags(body->getCollisionFlags() |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Dynamic bodies may fall asleep (Bullet's islands: a body sleeps once it
    // and everything touching it stayed slow for two seconds, and wakes with
    // them); kinematic ones stay awake so that moving them wakes what they touch.
    if (b.kind == BodyKind::Dynamic) {
        body->setSleepingThresholds(kSleepLinear, kSleepAngular);
        body->forceActivationState(ACTIVE_TAG);
    } else {
        body->forceActivationState(DISABLE_DEACTIVATION);
    }
    int c = rb.constraints_;
    body->setLinearFactor(btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                                    c & kFreezePositionZ ? 0 : 1));
    body->setAngularFactor(btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                                     c & kFreezeRotationZ ? 0 : 1));
    if (!rb.useGravity_) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.co = std::move(body);
}

void Backend::TearDown(BodyRec& b) {
    if (!b.co) return;
    // The rigid body's motion waits in its component until the body is built again.
    if (auto* body = btRigidBody::upcast(b.co.get());
        body && b.rb && b.kind == BodyKind::Dynamic) {  // co is set
        b.rb->velocity_ = FromBt(body->getLinearVelocity());
        b.rb->angularVelocity_ = FromBt(body->getAngularVelocity());
    }
    RemoveFromWorld(b);
    b.co.reset();
    b.compound.reset();
    b.placeholderShape.reset();
}

void Backend::MarkDirty(BodyRec* b) {
    TearDown(*b);
    if (!b->dirty) {
        b->dirty = true;
        dirty_.push_back(b);
    }
}

void Backend::FlushBuilds() {
    // In registration order: bodies made together lie together in memory.
    for (size_t i = 0; i < dirty_.size(); ++i) {
        BodyRec* b = dirty_[i];
        b->dirty = false;
        Build(*b, false);
    }
    dirty_.clear();
}

void Backend::RebuildBody(BodyRec* b, bool reshape) {
    TearDown(*b);
    Build(*b, reshape);
}

void Backend::Build(BodyRec& b, bool reshape) {
    // Shapes follow the scale the objects have now (it may have changed
    // since the colliders registered).
    for (ColliderRec* r : b.colliders) {
        Vector3 s = WorldPose(r->object->transform()).scale;
        bool sameScale = s.x == r->builtScale.x && s.y == r->builtScale.y && s.z == r->builtScale.z;
        if (reshape || !sameScale) BuildShape(*r);
    }
    if (b.rb) {
        BuildRigidBody(b);
    } else {
        BuildSingle(b);
    }
    b.co->setUserPointer(&b);
    b.layer = b.driver->layer();
    b.localIdentity = b.bodyLocal == btTransform::getIdentity();
    b.first = !b.compound && !b.colliders.empty() ? TagOf(*b.colliders[0]) : ColliderTag{};
    b.childColliders = false;
    if (b.rb)
        for (ColliderRec* r : b.colliders) b.childColliders |= r->object != b.driver;
    PlaceBody(b, WorldPose(b.driver->transform()), true);
    b.hasPrev = false;
    AddToWorld(b);  // computes the AABB
    b.aabbFresh = true;
    if (b.rb && b.kind == BodyKind::Dynamic) {
        auto* body = static_cast<btRigidBody*>(b.co.get());
        body->setLinearVelocity(ToBt(b.rb->velocity_) * body->getLinearFactor());
        body->setAngularVelocity(ToBt(b.rb->angularVelocity_) * body->getAngularFactor());
    }
}

// ---------------------------------------------------------------------------
// Colliders and rigid bodies.
BodyRec* Backend::FindRigidbodyFor(GameObject& o) const {
    for (Transform* t = &o.transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (c && c->Type().IsA(Rigidbody::StaticType()))
                if (auto* rb = static_cast<Rigidbody*>(c.get()); rb->body_) return rb->body_;
    return nullptr;
}

void Backend::Attach(ColliderRec* r) {
    BodyRec* rbBody = r->controller ? nullptr : FindRigidbodyFor(*r->object);
    if (rbBody && !r->trigger) {
        rbBody->colliders.push_back(r);
        r->body = rbBody;
        MarkDirty(rbBody);
        return;
    }
    BodyRec* b = NewBody(rbBody || r->controller ? BodyKind::Kinematic : BodyKind::Static);
    b->trigger = r->trigger && !r->controller;
    b->owner = rbBody;
    b->driver = r->object;
    b->colliders.push_back(r);
    r->body = b;
    if (rbBody) {
        rbBody->triggers.push_back(r);
        b->rbElsewhere = rbBody->driver != r->object;
    }
    MarkDirty(b);
}

void Backend::Detach(ColliderRec* r) {
    BodyRec* b = r->body;
    if (!b) return;
    r->body = nullptr;
    if (b->rb) {  // a solid part of a rigid body
        std::erase(b->colliders, r);
        MarkDirty(b);
        return;
    }
    if (b->owner) std::erase(b->owner->triggers, r);
    DestroyBody(b);
}

void Backend::AddCollider(Collider& c) {
    auto rec = std::make_unique<ColliderRec>();
    ColliderRec* r = rec.get();
    r->backend = this;
    r->collider = &c;
    r->object = &c.gameObject();
    r->serial = c.Serial();
    r->id = c.Id();
    r->reg = nextReg_++;
    r->trigger = c.isTrigger_;
    r->controller = c.Type().IsA(CharacterController::StaticType());
    r->index = colliders_.size();
    colliders_.push_back(std::move(rec));
    BuildShape(*r);
    c.rec_ = r;
    Attach(r);
}

void Backend::RemoveCollider(ColliderRec* r) {
    r->collider->rec_ = nullptr;
    Detach(r);
    size_t i = r->index;
    if (i + 1 != colliders_.size()) {
        std::swap(colliders_[i], colliders_.back());
        colliders_[i]->index = i;
    }
    colliders_.pop_back();
}

void Backend::ColliderChanged(ColliderRec* r) {
    Detach(r);
    r->trigger = r->collider->isTrigger_ && !r->controller;
    r->reg = nextReg_++;  // a collider that changes kind starts its contacts afresh
    BuildShape(*r);
    Attach(r);
}

void Backend::ClaimColliders(GameObject& o, bool root, SmallBlockVector<ColliderRec*>& out) {
    if (!root)
        for (auto& c : o.components())
            if (c && c->Type().IsA(Rigidbody::StaticType()) &&
                static_cast<Rigidbody*>(c.get())->body_)
                return;
    for (auto& c : o.components())
        if (c && c->Type().IsA(Collider::StaticType()))
            if (ColliderRec* r = static_cast<Collider*>(c.get())->rec_; r && !r->controller)
                out.push_back(r);
    for (Transform* child : o.transform().children())
        ClaimColliders(child->gameObject(), false, out);
}

void Backend::AddRigidbody(Rigidbody& rb) {
    BodyRec* b = NewBody(rb.isKinematic_ ? BodyKind::Kinematic : BodyKind::Dynamic);
    b->rb = &rb;
    b->owner = b;
    b->ownerTag = nextOwnerTag_++;
    b->driver = &rb.gameObject();
    b->pendingForces = true;  // whatever was added while it was away (usually nothing)
    rb.body_ = b;
    SmallBlockVector<ColliderRec*> claimed;
    ClaimColliders(rb.gameObject(), true, claimed);
    for (ColliderRec* r : claimed) Detach(r);
    for (ColliderRec* r : claimed) {
        if (r->trigger) {
            Attach(r);
        } else {
            b->colliders.push_back(r);
            r->body = b;
        }
    }
    MarkDirty(b);
}

void Backend::RemoveRigidbody(BodyRec* b) {
    Rigidbody* rb = b->rb;
    TearDown(*b);  // keeps the motion in the component
    rb->body_ = nullptr;
    SmallBlockVector<ColliderRec*> moved = b->colliders;
    for (ColliderRec* r : b->triggers) {
        moved.push_back(r);
        BodyRec* own = r->body;
        r->body = nullptr;
        DestroyBody(own);
    }
    for (ColliderRec* r : b->colliders) r->body = nullptr;
    b->colliders.clear();
    b->triggers.clear();
    DestroyBody(b);
    for (ColliderRec* r : moved) Attach(r);
}

void Backend::RigidbodyChanged(BodyRec* b) {
    MarkDirty(b);
}

void Backend::SetGravity(Vector3 g) {
    world_->setGravity(ToBt(g));
}

void Backend::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    uint32_t ba = 1u << a, bb = 1u << b;
    if (collide) {
        layerMatrix_[a] |= bb;
        layerMatrix_[b] |= ba;
    } else {
        layerMatrix_[a] &= ~bb;
        layerMatrix_[b] &= ~ba;
    }
    // Pairs are filtered when they are made: make them again.
    for (auto& body : bodies_) {
        if (!body->co) continue;  // built later, with the new matrix
        RemoveFromWorld(*body);
        AddToWorld(*body);
    }
}

// ---------------------------------------------------------------------------
// Transforms to bodies.
void Backend::SyncTransforms(bool forQuery, float stepDt) {
    FlushBuilds();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        PrefetchAhead(bodies_, i);
        BodyRec& b = *bodies_[i];
        const Transform& t = b.driver->transform();
        Pose pose = WorldPose(t);
        bool reshape = !pose.SameScale(b.synced);
        bool rebuild = reshape;
        if (b.childColliders && !rebuild) {
            // Solid colliders on descendants: their own scale and place on the body.
            for (ColliderRec* r : b.colliders) {
                if (r->object == b.driver) continue;
                Pose rel = RelativePose(*b.driver, *r->object);
                if (!rel.SameScale(r->relative)) {
                    reshape = rebuild = true;
                    break;
                }
                if (!rel.SamePlace(r->relative)) {
                    rebuild = true;
                    break;
                }
            }
        }
        if (rebuild) {
            RebuildBody(&b, reshape);
        } else {
            if (int layer = b.driver->layer(); layer != b.layer) {
                b.layer = layer;
                RemoveFromWorld(b);
                AddToWorld(b);
            }
            if (!pose.SamePlace(b.synced)) PlaceBody(b, pose, false);
        }
        if (stepDt > 0) PrepareForStep(b, stepDt);
    }
    // Queries need every AABB current; the step's own pass does it otherwise.
    if (forQuery) UpdateStaleAabbs();
}

void Backend::UpdateStaleAabbs() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodyRec& b = *bodies_[i];
        if (i + 8 < bodies_.size()) __builtin_prefetch(bodies_[i + 8]->co.get());
        if (b.aabbFresh) continue;
        world_->updateSingleAabb(b.co.get());
        b.aabbFresh = true;
    }
}

void Backend::SyncForQuery() {
    if (autoSyncTransforms) {
        SyncTransforms(true);
    } else {
        FlushBuilds();  // bodies exist at once, whatever the transform setting
        UpdateStaleAabbs();
    }
}

}  // namespace zapper::physics_detail

// The physics step: forces in, Bullet's step, transforms out, and the contact
// messages, copied out of Bullet and dispatched in a fixed order.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/detail/Backend.h"

namespace zapper::physics_detail {

namespace {
// Solid pairs count as touching within this gap (world units), as the
// conventional engine's contact offset does; triggers need a real overlap.
constexpr btScalar kContactSlop = 0.01f;

bool NonZero(Vector3 v) {
    return v.x != 0 || v.y != 0 || v.z != 0;
}
}  // namespace

void Backend::Step(float dt) {
    lastDt_ = dt;
    // 1. Transforms moved by game code move their bodies; accumulated forces
    //    and impulses go in; velocities at the start of the step are noted.
    SyncTransforms(false, dt);
    // 2. One Bullet step of exactly dt.
    world_->stepSimulation(dt, 0, dt);
    // 3. Dynamic bodies back to their transforms.
    WriteBack();
    // 4. Contacts out of Bullet, then the messages.
    GatherContacts();
    Dispatch();
}

void Backend::PrepareForStep(BodyRec& b, float dt) {
    if (b.kind == BodyKind::Dynamic) {
        auto* body = static_cast<btRigidBody*>(b.co.get());
        if (b.pendingForces) {
            b.pendingForces = false;
            Rigidbody& rb = *b.rb;
            Vector3 force = rb.force_ + rb.acceleration_ * rb.mass_;
            if (NonZero(force)) body->applyCentralForce(ToBt(force));
            Vector3 dv = rb.impulse_ * float(body->getInvMass()) + rb.velocityChange_;
            if (NonZero(dv))
                body->setLinearVelocity(body->getLinearVelocity() +
                                        ToBt(dv) * body->getLinearFactor());
            if (NonZero(rb.torque_)) body->applyTorque(ToBt(rb.torque_));
            if (NonZero(rb.torqueImpulse_)) body->applyTorqueImpulse(ToBt(rb.torqueImpulse_));
            Vector3 dw = rb.angularAcceleration_ * dt + rb.angularVelocityChange_;
            if (NonZero(dw))
                body->setAngularVelocity(body->getAngularVelocity() +
                                         ToBt(dw) * body->getAngularFactor());
            if (NonZero(force) || NonZero(dv) || NonZero(rb.torque_) ||
                NonZero(rb.torqueImpulse_) || NonZero(dw))
                body->activate(true);
            rb.force_ = rb.acceleration_ = rb.impulse_ = rb.velocityChange_ = Vector3::zero();
            rb.torque_ = rb.angularAcceleration_ = rb.torqueImpulse_ = rb.angularVelocityChange_ =
                Vector3::zero();
        }
        b.linVel = body->getLinearVelocity();
        b.angVel = body->getAngularVelocity();
    } else if (b.kind == BodyKind::Kinematic) {
        btVector3 origin = b.co->getWorldTransform().getOrigin();
        b.linVel = b.hasPrev && dt > 0 ? (origin - b.prevOrigin) / dt : btVector3(0, 0, 0);
        b.angVel.setZero();
        b.prevOrigin = origin;
        b.hasPrev = true;
    }
}

void Backend::WriteBack() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        PrefetchAhead(bodies_, i);
        BodyRec& b = *bodies_[i];
        if (b.kind != BodyKind::Dynamic) continue;
        auto* body = static_cast<btRigidBody*>(b.co.get());
        if (!body->isActive()) continue;  // asleep: Bullet left it where it was
        b.aabbFresh = false;              // the step moved it after its AABB pass
        const bool turns = !body->getAngularFactor().isZero();
        if (turns) {
            btScalar maxW = b.rb->maxAngularVelocity_;
            btVector3 spin = body->getAngularVelocity();
            if (maxW >= 0 && spin.length2() > maxW * maxW)
                body->setAngularVelocity(spin * (maxW / spin.length()));
        }
        const btTransform& w = body->getWorldTransform();
        btTransform t = b.localIdentity ? w : w * b.bodyLocal.inverse();
        Transform& tr = b.driver->transform();
        Vector3 p = FromBt(t.getOrigin());
        tr.SetPosition(p);
        if (turns) tr.SetRotation(FromBt(t.getRotation()));
        if (tr.parent() || turns) {
            b.synced = WorldPose(tr);
        } else {
            b.synced.position = p;  // a root's position is stored as given; rotation and scale stay
        }
    }
}

namespace {

// Static colliders and sleeping bodies are at rest; kinematic bodies never sleep.
bool Awake(const BodyRec& b) {
    return b.kind == BodyKind::Kinematic || (b.kind == BodyKind::Dynamic && b.co->isActive());
}

btVector3 PointVelocity(const BodyRec& b, const btVector3& p) {
    if (b.kind == BodyKind::Static) return {0, 0, 0};
    if (b.kind == BodyKind::Kinematic) return b.linVel;
    return b.linVel + b.angVel.cross(p - b.co->getWorldTransform().getOrigin());
}

}  // namespace

void Backend::GatherContacts() {
    contactCount_ = 0;
    const int manifolds = dispatcher_->getNumManifolds();
    btPersistentManifold* const* all = dispatcher_->getInternalManifoldPointer();
    for (int i = 0; i < manifolds; ++i) {
        // Fetch ahead: the manifold (its first point and its tail, which holds
        // the bodies and the count), then the body records.
        if (i + 8 < manifolds) {
            // The points lead the manifold; the bodies and the count close it.
            const char* next = reinterpret_cast<const char*>(all[i + 8]);
            __builtin_prefetch(next);
            __builtin_prefetch(next + sizeof(btPersistentManifold) - 1);
        }
        if (i + 4 < manifolds) {
            __builtin_prefetch(all[i + 4]->getBody0()->getUserPointer());
            __builtin_prefetch(all[i + 4]->getBody1()->getUserPointer());
        }
        const btPersistentManifold* m = all[i];
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const BodyRec* A = BodyOf(m->getBody0());
        const BodyRec* B = BodyOf(m->getBody1());
        if (!A || !B || A->colliders.empty() || B->colliders.empty()) continue;
        const bool triggerBodies = A->trigger || B->trigger;
        const btScalar slop = triggerBodies ? 0 : kContactSlop;
        const bool resting = !Awake(*A) && !Awake(*B);
        size_t first = contactCount_;  // this manifold's pairs start here
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > slop) continue;
            const ColliderTag ca = A->compound ? TagOf(*A->ColliderAt(pt.m_index0)) : A->first;
            const ColliderTag cb = B->compound ? TagOf(*B->ColliderAt(pt.m_index1)) : B->first;
            bool swap = cb.serial < ca.serial || (cb.serial == ca.serial && cb.reg < ca.reg);
            const ColliderTag& lo = swap ? cb : ca;
            const ColliderTag& hi = swap ? ca : cb;
            PairContact* pc = nullptr;
            for (size_t j = first; j < contactCount_; ++j)
                if (contacts_[j].key.lo == lo.serial && contacts_[j].key.hi == hi.serial)
                    pc = &contacts_[j];
            btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5);
            if (!pc) {
                bool trigger = lo.trigger || hi.trigger;
                const BodyRec* blo = lo.body;
                const BodyRec* bhi = hi.body;
                // The message rules, once more per collider: the broadphase
                // filter saw only bodies.
                if (trigger ? !(blo->HasRigidbody() || bhi->HasRigidbody())
                            : !(blo->kind == BodyKind::Dynamic || bhi->kind == BodyKind::Dynamic))
                    continue;
                // Records are reused step to step: no construction, no allocation.
                if (contactCount_ == contacts_.size()) contacts_.emplace_back();
                pc = &contacts_[contactCount_++];
                pc->key = {lo.serial, hi.serial, lo.reg, hi.reg};
                pc->rbA = pc->rbB = nullptr;
                pc->trigger = trigger;
                pc->resting = resting;
                pc->a = Ref<Collider>::FromId(lo.id);
                pc->b = Ref<Collider>::FromId(hi.id);
                pc->colA = lo.collider;
                pc->colB = hi.collider;
                pc->objA = lo.object;
                pc->objB = hi.object;
                if (blo->rbElsewhere) pc->rbA = blo->owner->rb;
                if (bhi->rbElsewhere) pc->rbB = bhi->owner->rb;
                pc->relVel = FromBt(PointVelocity(*bhi, point) - PointVelocity(*blo, point));
                pc->count = 0;
            }
            if (pc->count < Collision::kMaxContacts) {
                // Bullet's normal points from body 1 to body 0; ours towards `a`.
                btVector3 normal = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                pc->points[pc->count++] = {FromBt(point), FromBt(normal), float(pt.getDistance())};
            }
        }
    }
    order_.clear();
    for (size_t i = 0; i < contactCount_; ++i) order_.emplace_back(contacts_[i].key, uint32_t(i));
    // Bullet keeps manifolds in creation order, which is usually already ours.
    auto byKey = [](const auto& x, const auto& y) { return x.first < y.first; };
    if (!std::is_sorted(order_.begin(), order_.end(), byKey))
        std::sort(order_.begin(), order_.end(), byKey);
    // New pairs are those not touching after the previous step.
    curKeys_.clear();
    size_t p = 0;
    for (auto& [key, index] : order_) {
        while (p < prevKeys_.size() && prevKeys_[p] < key) ++p;
        contacts_[index].isNew = !(p < prevKeys_.size() && prevKeys_[p] == key);
        curKeys_.push_back(key);
    }
    prevKeys_.swap(curKeys_);
}

namespace {

// Pointers resolved from the handles at the start of a pair's delivery stay
// valid through it (removal waits for the frame's sweep); whether they still
// take part is checked before every call, since handlers may switch
// colliders off or deactivate objects.
bool Live(const Collider* c) {
    return c && c->IsRegistered() && c->gameObject().activeInHierarchy();
}

// Every component of the object, enabled or not, while both colliders stay live.
template <class Fn>
void DeliverTo(GameObject& o, const Collider* self, const Collider* other, Fn&& fn) {
    for (size_t i = 0; i < o.components().size(); ++i) {
        if (!o.activeInHierarchy() || !Live(self) || !Live(other)) return;
        if (Component* c = o.components()[i].get()) fn(*c);
    }
}

// One side: the collider's object, then its rigid body's object when that is another.
template <class Fn>
void DeliverSide(Collider* self, const Ref<Rigidbody>& rb, Collider* other, Fn&& fn) {
    if (!Live(self) || !Live(other)) return;
    GameObject& o = self->gameObject();
    DeliverTo(o, self, other, fn);
    if (rb.Id()) {
        if (Rigidbody* body = rb.Get(); body && &body->gameObject() != &o)
            DeliverTo(body->gameObject(), self, other, fn);
    }
}

void FillCollision(Collision& col, const PairContact& c, bool forA) {
    col.other = forA ? c.b : c.a;
    col.relativeVelocity = forA ? c.relVel : -c.relVel;
    col.count = c.count;
    for (int i = 0; i < c.count; ++i) {
        col.contacts[i] = c.points[i];
        if (!forA) col.contacts[i].normal = -col.contacts[i].normal;
    }
}

}  // namespace

void Backend::Dispatch() {
    // Handlers may change the world (switch triggers, deactivate, destroy):
    // everything needed was copied out above, and liveness is checked before
    // every call.
    for (const auto& entry : order_) {
        const PairContact& c = contacts_[entry.second];
        if (!c.trigger || !c.isNew) continue;
        Collider* a = c.colA;
        Collider* b = c.colB;
        DeliverSide(a, c.rbA, b, [&](Component& comp) { comp.OnTriggerEnter(*b); });
        DeliverSide(b, c.rbB, a, [&](Component& comp) { comp.OnTriggerEnter(*a); });
    }
    Collision col;
    constexpr size_t kAhead = 8;  // pairs whose objects are fetched ahead of use
    for (int pass = 0; pass < 2; ++pass) {
        const bool enter = pass == 0;
        for (size_t i = 0; i < order_.size(); ++i) {
            if (i + kAhead < order_.size()) {
                const PairContact& next = contacts_[order_[i + kAhead].second];
                __builtin_prefetch(next.colA);
                __builtin_prefetch(next.colB);
                // The objects' active flags and component lists.
                PrefetchGameObject(*next.objA);
                PrefetchGameObject(*next.objB);
            }
            if (i + kAhead / 2 < order_.size()) {
                const PairContact& near = contacts_[order_[i + kAhead / 2].second];
                if (!near.objA->components().empty())
                    __builtin_prefetch(near.objA->components().data());
                if (!near.objB->components().empty())
                    __builtin_prefetch(near.objB->components().data());
            }
            const PairContact& c = contacts_[order_[i].second];
            if (c.trigger || c.isNew != enter) continue;
            // Stays while both sides rest are not sent; the pair still counts
            // as touching, so waking brings no second enter.
            if (!enter && c.resting) continue;
            Collider* a = c.colA;
            Collider* b = c.colB;
            FillCollision(col, c, true);
            DeliverSide(a, c.rbA, b, [&](Component& comp) {
                if (enter)
                    comp.OnCollisionEnter(col);
                else
                    comp.OnCollisionStay(col);
            });
            FillCollision(col, c, false);
            DeliverSide(b, c.rbB, a, [&](Component& comp) {
                if (enter)
                    comp.OnCollisionEnter(col);
                else
                    comp.OnCollisionStay(col);
            });
        }
    }
}

}  // namespace zapper::physics_detail

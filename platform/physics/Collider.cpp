/*
 * Ties a collider's life to its record in the physics backend, and resolves the objects behind
 * raycast hits and collisions. OnEnable registers the collider, OnDisable and the destructor
 * remove it, and edits are reported only while a record exists. After registration, calls go
 * through the record's own backend rather than the current one, so they reach the world that holds
 * the collider.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/Backend.h"

namespace zapper {

using physics_detail::CurrentBackend;

void Collider::DescribeCollider(FieldList<Collider>& f) {
    f.Field("isTrigger", &Collider::isTrigger_);
}

ZAPPER_DEFINE_COMPONENT(Collider, &Collider::DescribeCollider);

// Covers removal without callbacks, where OnDisable is not called: the backend must not keep a
// record of a freed collider.
Collider::~Collider() {
    if (rec_) rec_->backend->RemoveCollider(rec_);
}

void Collider::OnEnable() {
    if (auto* backend = CurrentBackend(); backend && !rec_) backend->AddCollider(*this);
}

void Collider::OnDisable() {
    if (rec_) rec_->backend->RemoveCollider(rec_);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (rec_) rec_->backend->ColliderChanged(rec_);
}

void Collider::ShapeChanged() {
    if (rec_) rec_->backend->ColliderChanged(rec_);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Null while unregistered, and also when the record has no body or that body has no owner.
    if (!rec_ || !rec_->body || !rec_->body->owner) return nullptr;
    return rec_->body->owner->rb;
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    if (!rec_) return position;
    // Pending changes are synced before the query. An unregistered collider returned the given
    // point above.
    rec_->backend->SyncForQuery();
    return rec_->backend->ClosestPoint(*rec_, position);
}

// Hit and contact records -----------------------------------------------------
Collider* RaycastHit::collider() const {
    // Looked up on each call, so the accessors below test for null in case the collider has gone
    // since the hit.
    return colliderRef.Get();
}
GameObject* RaycastHit::gameObject() const {
    Collider* c = collider();
    return c ? &c->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    Collider* c = collider();
    return c ? &c->transform() : nullptr;
}
Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider();
    return c ? c->attachedRigidbody() : nullptr;
}

Collider* Collision::collider() const {
    return other.Get();
}
GameObject* Collision::gameObject() const {
    Collider* c = collider();
    return c ? &c->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    Collider* c = collider();
    return c ? &c->transform() : nullptr;
}
Rigidbody* Collision::rigidbody() const {
    Collider* c = collider();
    return c ? c->attachedRigidbody() : nullptr;
}

}  // namespace zapper

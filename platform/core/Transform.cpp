/*
 * Stores only local values and works out world ones on demand by recursing up the parents, so a
 * moved parent carries its children with nothing to update. The world setters go the other way,
 * through the parent's inverse.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace zapper {

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.Normalized();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(Quaternion q) {
    localRotation_ = (parent_ ? parent_->rotation().Inverse() * q : q).Normalized();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then position; InverseTransformPoint undoes them in reverse. With
    // position x 10, scale 2 and no rotation, local 3 gives 16, and (16 - 10) / 2 gives 3 back.
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 d = rotation().Inverse() * (world - position());
    Vector3 s = lossyScale();
    // A zero scale flattens its axis and the local value cannot be recovered, so 0 is returned
    // rather than infinity or NaN.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    Vector3 dir = worldTarget - position();
    if (dir.SqrMagnitude() == 0) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before the links change, since these are computed through parent_.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 2 becomes local 3; under a parent scale of 0 the
        // old world scale is kept as the local one.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    }
    owner_->OnParentChanged();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::Find(std::string_view name) const {
    // Depth first: a child's whole subtree is searched before its next sibling, so a deep match
    // can come ahead of a later direct child.
    for (Transform* c : children_) {
        if (c->owner_->name() == name) return c;
        if (Transform* deeper = c->Find(name)) return deeper;
    }
    return nullptr;
}

}  // namespace zapper

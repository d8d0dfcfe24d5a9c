// Shapes: building the Bullet shape of a collider at its object's scale, and
// the analytic geometry behind containment, closest points and overlaps.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/detail/Backend.h"

namespace zapper::physics_detail {

namespace {
constexpr float kMinExtent = 1e-4f;  // shapes never shrink below this (world units)
// Containment shrinks the shape by this, so a point on the surface counts as outside and a ray
// starting there can still hit.
constexpr float kInsideSlack = 1e-5f;
constexpr float kHullMargin = 0.004f;

}  // namespace

// Needs a parent, which is dereferenced unchecked. With the parent at (10, 0, 0), unrotated and
// scaled by 2, a local position of (1, 0, 0) gives (12, 0, 0).
Pose WorldPoseOfChild(const Transform& t) {
    // The same products, in the same order, as Transform::position/rotation/lossyScale.
    Pose p = WorldPose(*t.parent());
    return {p.position + p.rotation * Vector3::Scale(p.scale, t.localPosition()),
            p.rotation * t.localRotation(), Vector3::Scale(p.scale, t.localScale())};
}

// Takes p in the collider's own frame, where a box, sphere or capsule is centred on the origin.
// The tests are strict, so NaN coordinates are never inside.
bool GeometryContains(const Geometry& g, const btVector3& p) {
    switch (g.type) {
        case Geometry::Type::Box:
            return std::fabs(p.x()) < g.half.x() - kInsideSlack &&
                   std::fabs(p.y()) < g.half.y() - kInsideSlack &&
                   std::fabs(p.z()) < g.half.z() - kInsideSlack;
        case Geometry::Type::Sphere:
            // Squaring is sound only because BuildShape keeps radii at kMinExtent or more, above
            // the slack; a negative difference would square to a positive limit.
            return p.length2() < (g.radius - kInsideSlack) * (g.radius - kInsideSlack);
        case Geometry::Type::Capsule: {
            btVector3 q(0, 0, 0);
            q[g.axis] = std::clamp(p[g.axis], -g.halfSegment, g.halfSegment);
            btScalar r = g.radius - kInsideSlack;
            return (p - q).length2() < r * r;
        }
        case Geometry::Type::Hull:
            // A hull too flat or small for planes encloses nothing. Without this test the loop
            // would not run and every point would count as inside.
            if (g.planes.size() == 0) return false;
            for (int i = 0; i < g.planes.size(); ++i) {
                const btVector4& pl = g.planes[i];
                if (pl.x() * p.x() + pl.y() * p.y() + pl.z() * p.z() - pl.w() >= -kInsideSlack)
                    return false;
            }
            return true;
    }
    return false;
}

// Returns true with the answer in out, or false with out untouched, which sends the caller to GJK.
// A point inside the solid is its own closest point, not pushed to the surface.
bool GeometryClosest(const Geometry& g, const btVector3& p, btVector3& out) {
    switch (g.type) {
        case Geometry::Type::Box:
            out = btVector3(std::clamp(p.x(), -g.half.x(), g.half.x()),
                            std::clamp(p.y(), -g.half.y(), g.half.y()),
                            std::clamp(p.z(), -g.half.z(), g.half.z()));
            return true;
        case Geometry::Type::Sphere: {
            btScalar len = p.length();
            // The inside case also keeps a point at the centre from dividing by zero. With radius
            // 2, (6, 0, 0) is scaled by 1/3 to (2, 0, 0).
            out = len <= g.radius ? p : p * (g.radius / len);
            return true;
        }
        case Geometry::Type::Capsule: {
            btVector3 q(0, 0, 0);
            // Nearest point of the core segment, then out from it by the radius. For a y capsule
            // with halfSegment 1 and radius 0.5, p = (0, 3, 0) gives q = (0, 1, 0) and out = (0,
            // 1.5, 0).
            q[g.axis] = std::clamp(p[g.axis], -g.halfSegment, g.halfSegment);
            btVector3 d = p - q;
            btScalar len = d.length();
            out = len <= g.radius ? p : q + d * (g.radius / len);
            return true;
        }
        case Geometry::Type::Hull:
            // Planes settle only the inside case. From outside, the nearest point may be on a
            // face, an edge or a corner, which no single plane tells.
            if (g.planes.size() > 0) {
                bool inside = true;
                for (int i = 0; i < g.planes.size() && inside; ++i) {
                    const btVector4& pl = g.planes[i];
                    inside = pl.x() * p.x() + pl.y() * p.y() + pl.z() * p.z() - pl.w() <= 0;
                }
                if (inside) {
                    out = p;
                    return true;
                }
            }
            return false;
    }
    return false;
}

btVector3 ClosestOnConvex(const btConvexShape& shape, const btTransform& world,
                          const btVector3& p) {
    // GJK between the shape and a point; everything lives on the stack.
    btSphereShape point(0);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&shape, &point, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = world;
    in.m_transformB.setIdentity();
    in.m_transformB.setOrigin(p);
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    // No result, or contact and overlap, means the point is already at or in the shape, so it is
    // returned as it came.
    if (!out.m_hasResult || out.m_distance <= 0) return p;
    // Bullet reports the point on B, here p itself, and a normal from B towards A; going the
    // distance along it lands on the shape's surface, margin included.
    return out.m_pointInWorld + out.m_normalOnBInWorld * out.m_distance;
}

namespace {

// Fills planes as (n, w) with n a unit normal pointing out, so n.p - w is negative inside. They
// use the vertices' own frame, and stay empty when there are fewer than four vertices.
void HullPlanes(const btConvexHullComputer& hull, btAlignedObjectArray<btVector4>& planes) {
    planes.clear();
    if (hull.vertices.size() < 4) return;
    // The mean of the vertices cannot lie outside a convex hull, so it tells which way each face's
    // normal must point, whatever the winding.
    btVector3 centroid(0, 0, 0);
    for (int i = 0; i < hull.vertices.size(); ++i) centroid += hull.vertices[i];
    centroid /= btScalar(hull.vertices.size());
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        // Newell's method over the face's loop: robust for any polygon.
        btVector3 n(0, 0, 0), c(0, 0, 0);
        int count = 0;
        const btConvexHullComputer::Edge* e = first;
        do {
            const btVector3& a = hull.vertices[e->getSourceVertex()];
            const btVector3& b = hull.vertices[e->getTargetVertex()];
            // The sum is a normal twice as long as the face's area: a unit square in the xy plane,
            // taken counterclockwise, gives (0, 0, 2). The 1024 cap ends the walk even if the
            // edges never return to the first.
            n += btVector3((a.y() - b.y()) * (a.z() + b.z()), (a.z() - b.z()) * (a.x() + b.x()),
                           (a.x() - b.x()) * (a.y() + b.y()));
            c += a;
            ++count;
            e = e->getNextEdgeOfFace();
        } while (e != first && count < 1024);
        // A sliver's normal is too short to normalize reliably, and a wrong plane could cut away
        // part of the inside.
        if (n.length2() < 1e-20f || count == 0) continue;
        n.normalize();
        c /= btScalar(count);
        if (n.dot(c - centroid) < 0) n = -n;  // outwards
        planes.push_back(btVector4(n.x(), n.y(), n.z(), n.dot(c)));
    }
}

}  // namespace

// Colliders of equal key share one shape, so it must not be altered for just one of them. The map
// holds weak references: a shape dies with its last user. As make is a plain function pointer, all
// it needs must be in the key.
std::shared_ptr<btCollisionShape> Backend::SharedShape(
    const ShapeKey& key, std::unique_ptr<btCollisionShape> (*make)(const ShapeKey&)) {
    auto it = shapes_.find(key);
    if (it != shapes_.end())
        if (auto shape = it->second.lock()) return shape;
    // Dead entries are swept only on a miss with more than 64 entries; live ones stay, so the map
    // may grow past that.
    if (shapes_.size() > 64)
        std::erase_if(shapes_, [](const auto& e) { return e.second.expired(); });
    // The shared count from the small blocks too (the shape itself is
    // Bullet's, from its aligned allocator): a growing robot makes a shape
    // of a new size at every step.
    std::shared_ptr<btCollisionShape> shape(make(key).release(),
                                            std::default_delete<btCollisionShape>(),
                                            SmallBlockAllocator<btCollisionShape>());
    shapes_[key] = shape;
    return shape;
}

// Sets the Bullet shape and the analytic geometry together from the current world scale. Both must
// describe the same size, or queries and collisions would disagree about the surface.
void Backend::BuildShape(ColliderRec& r) {
    Collider::ShapeSpec shape = r.collider->Shape();
    Vector3 s = WorldPose(r.object->transform()).scale;
    // Sizes use the scale without its sign, while the centre keeps it: at x scale -2, a centre of
    // (1, 0, 0) goes to (-2, 0, 0) and a width of 1 becomes 2.
    Vector3 a{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    r.builtScale = s;
    r.upright = shape.upright;
    r.center = Vector3::Scale(shape.center, s);
    r.geom.planes.clear();
    switch (shape.kind) {
        case Collider::ShapeSpec::Kind::Box: {
            btVector3 half(std::max(std::fabs(shape.size.x) * a.x * 0.5f, kMinExtent),
                           std::max(std::fabs(shape.size.y) * a.y * 0.5f, kMinExtent),
                           std::max(std::fabs(shape.size.z) * a.z * 0.5f, kMinExtent));
            r.geom.type = Geometry::Type::Box;
            r.geom.half = half;
            // The key's first number keeps kinds of equal size apart: 0 for boxes, 1 for spheres,
            // 2 to 4 for capsules along x, y and z.
            r.shape = SharedShape({0, half.x(), half.y(), half.z()}, [](const ShapeKey& k) {
                btVector3 h(std::get<1>(k), std::get<2>(k), std::get<3>(k));
                auto box = std::make_unique<btBoxShape>(h);
                // Bullet keeps a box's margin within its extents, so a thin box needs a smaller
                // one: a smallest half extent of 0.1 gets 0.025, one of 1 gets 0.04.
                box->setMargin(std::min<btScalar>(0.04f, h.minAxis() * 0.25f));
                return std::unique_ptr<btCollisionShape>(std::move(box));
            });
            break;
        }
        case Collider::ShapeSpec::Kind::Sphere: {
            // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
            // gives 1.5.
            float radius =
                std::max(std::fabs(shape.radius) * std::max({a.x, a.y, a.z}), kMinExtent);
            r.geom.type = Geometry::Type::Sphere;
            r.geom.radius = radius;
            r.shape = SharedShape({1, radius, 0, 0}, [](const ShapeKey& k) {
                return std::unique_ptr<btCollisionShape>(
                    std::make_unique<btSphereShape>(std::get<1>(k)));
            });
            break;
        }
        case Collider::ShapeSpec::Kind::Capsule: {
            int axis = std::clamp(shape.direction, 0, 2);
            float along = (&a.x)[axis];
            // The wider of the two cross axes sets the radius. A y capsule of radius 0.5 and
            // height 2 at scale (2, 3, 1) gets radius 1 and halfSegment 2 * 3 * 0.5 - 1 = 2. If
            // the height is no more than two radii, halfSegment is 0 and the capsule is a sphere.
            float across = std::max((&a.x)[(axis + 1) % 3], (&a.x)[(axis + 2) % 3]);
            float radius = std::max(std::fabs(shape.radius) * across, kMinExtent);
            float halfSegment = std::max(std::fabs(shape.height) * along * 0.5f - radius, 0.0f);
            r.geom.type = Geometry::Type::Capsule;
            r.geom.radius = radius;
            r.geom.halfSegment = halfSegment;
            r.geom.axis = axis;
            r.shape = SharedShape({2 + axis, radius, halfSegment, 0}, [](const ShapeKey& k) {
                // Bullet's capsule height leaves out the caps, so it is twice halfSegment, not the
                // collider's full height.
                float radius = std::get<1>(k), cylinder = 2 * std::get<2>(k);
                int axis = std::get<0>(k) - 2;
                if (axis == 0)
                    return std::unique_ptr<btCollisionShape>(
                        std::make_unique<btCapsuleShapeX>(radius, cylinder));
                if (axis == 2)
                    return std::unique_ptr<btCollisionShape>(
                        std::make_unique<btCapsuleShapeZ>(radius, cylinder));
                return std::unique_ptr<btCollisionShape>(
                    std::make_unique<btCapsuleShape>(radius, cylinder));
            });
            break;
        }
        case Collider::ShapeSpec::Kind::Hull: {
            static const std::vector<Vector3> cube = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f},
                                                      {-0.5f, 0.5f, -0.5f},  {0.5f, 0.5f, -0.5f},
                                                      {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},
                                                      {-0.5f, 0.5f, 0.5f},   {0.5f, 0.5f, 0.5f}};
            // With null or empty points, a unit cube stands in.
            const std::vector<Vector3>& local =
                shape.points && !shape.points->empty() ? *shape.points : cube;
            std::vector<float> coords;
            coords.reserve(local.size() * 3);
            for (Vector3 p : local) {
                // Scale and centre go into the points themselves. A negative scale merely mirrors
                // them, as the hull is computed afterwards.
                Vector3 q = Vector3::Scale(p, s) + r.center;
                coords.insert(coords.end(), {q.x, q.y, q.z});
            }
            btConvexHullComputer hull;
            hull.compute(coords.data(), int(3 * sizeof(float)), int(local.size()), 0, 0);
            auto shape = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounds, which are then computed once for all points
            // instead of after each.
            for (int i = 0; i < hull.vertices.size(); ++i) shape->addPoint(hull.vertices[i], false);
            if (hull.vertices.size() == 0) shape->addPoint(btVector3(0, 0, 0), false);
            shape->recalcLocalAabb();
            shape->setMargin(kHullMargin);
            r.geom.type = Geometry::Type::Hull;
            // The planes run through the bare points; Bullet's surface lies kHullMargin further
            // out.
            HullPlanes(hull, r.geom.planes);
            r.center = Vector3::zero();  // the points already carry it
            r.shape = std::move(shape);
            break;
        }
    }
}

btTransform Backend::ColliderWorld(const ColliderRec& r) const {
    return r.body->co->getWorldTransform() * r.inBody;
}

// The analytic answer is found in the collider's frame and taken back to world space. The cast
// holds because BuildShape makes only convex shapes.
Vector3 Backend::ClosestPoint(const ColliderRec& r, Vector3 point) const {
    btTransform world = ColliderWorld(r);
    btVector3 p = ToBt(point);
    btVector3 local = world.invXform(p);
    btVector3 out;
    if (GeometryClosest(r.geom, local, out)) return FromBt(world * out);
    return FromBt(ClosestOnConvex(*static_cast<const btConvexShape*>(r.shape.get()), world, p));
}

// Searches both collider lists. With both empty it returns false and leaves out unset; on a tie
// the collider seen first stays.
bool Backend::ClosestPointOfBody(const BodyRec& b, Vector3 p, Vector3& out) const {
    bool any = false;
    float best = 0;
    auto consider = [&](const ColliderRec* r) {
        Vector3 q = ClosestPoint(*r, p);
        float d = (q - p).SqrMagnitude();
        if (!any || d < best) {
            any = true;
            best = d;
            out = q;
        }
    };
    for (const ColliderRec* r : b.colliders) consider(r);
    for (const ColliderRec* r : b.triggers) consider(r);
    return any;
}

}  // namespace zapper::physics_detail

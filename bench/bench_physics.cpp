// Cost of a 0.02 s physics step: the same world (a floor, N capsule robots
// walking at 1.5 units per second, one character controller, one masked ray
// cast per step) built once through our physics layer and once on Bullet
// directly, in the same run; plus the cost and the heap allocations of single
// queries. Allocations are counted by the allocation counter (malloc and
// operator new alike, Bullet's included).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/AllocationCounter.h"

namespace zapper {
namespace {

using testing::AllocationsMade;

constexpr float kStep = 0.02f;
constexpr float kWalkSpeed = 1.5f;  // units per second
constexpr float kLeg = 6;           // each robot walks back and forth over this many units
constexpr float kSpacing = 2;
constexpr float kRadius = 0.4f, kHeight = 1.8f;
constexpr float kRayReach = 40;
// Both scene constructors run these 100 steps, 2 s of simulated time, before they return, so the
// robots have settled on the floor when a benchmark starts to measure.
constexpr int kWarmupSteps = 100;

// Where robot i starts and the two ends of its walk: rows alternate direction.
struct Lane {
    float x0, z, dir;
};
// Fills a near-square grid row by row. With n = 10 there are 4 columns, so robot 5 falls in row 1,
// column 1 and gets x0 = 6, z = 2, dir = -1. Columns lie kSpacing * 3 = 6 units apart, the same as
// kLeg, so neighbouring lanes in a row meet end to end without overlapping. n must be positive, or
// the division by columns is undefined.
Lane LaneOf(int i, int n) {
    int columns = int(std::ceil(std::sqrt(float(n))));
    int row = i / columns, column = i % columns;
    return {float(column) * kSpacing * 3, float(row) * kSpacing, row % 2 ? -1.0f : 1.0f};
}
// Returns the x one step further along the lane and flips the caller's heading at an end. Both
// scenes move their robots through this function, which keeps the two workloads the same.
float Walk(float x, const Lane& lane, float& heading) {
    float lo = lane.x0, hi = lane.x0 + kLeg;
    float target = heading > 0 ? hi : lo;
    // A full step is 1.5 * 0.02 = 0.03 units, so a leg of 6 takes about 200 steps. The last step
    // is cut to the distance left, and the sign comes from target - x, so a robot pushed past an
    // end walks back to it.
    float next = x + std::copysign(std::min(std::fabs(target - x), kWalkSpeed * kStep), target - x);
    // The exact comparison works because the shortened last step lands on the target itself
    // instead of passing it.
    if (next == target) heading = -heading;
    return next;
}
// The controller walks back and forth along z beside the robots, pressed
// lightly down so that it stays grounded; its ray looks along +x at them.
Vector3 ControllerStart() {
    // The floor's top is at y = 0, so a centre at 0.91 leaves the 1.8 tall capsule 0.01 above it
    // and the first sweep does not begin in contact. x = -3 keeps it clear of the lanes, which
    // begin at x = 0.
    return {-3, kHeight / 2 + 0.01f, 0};
}

// ---------------------------------------------------------------------------
// Through our layer: objects with components in a World, stepped by frames
// of exactly one fixed step.
class Driver : public Component {
    ZAPPER_COMPONENT(Driver, Component)
  public:
    // robots, lanes and headings are parallel: index i means the same robot in all three, so they
    // must grow together.
    std::vector<GameObject*> robots;
    std::vector<Lane> lanes;
    std::vector<float> headings;
    CharacterController* controller = nullptr;
    float ccHeading = 1;
    int hits = 0;
    // Counts the allocations of the controller's move and the ray cast, without those of moving
    // the robots. The warm-up adds to it and to hits, so a benchmark zeroes both before it
    // measures.
    uint64_t queryAllocations = 0;

    // Does one step's scripted work: robots first, then the controller, then its ray. It uses
    // controller without a null check, so the scene must set that pointer before the first step.
    void FixedUpdate() override {
        for (size_t i = 0; i < robots.size(); ++i) {
            Transform& t = robots[i]->transform();
            Vector3 p = t.position();
            // Replaces x alone; height and z stay as the simulation left them.
            p.x = Walk(p.x, lanes[i], headings[i]);
            t.SetPosition(p);
        }
        uint64_t before = AllocationsMade();
        Vector3 c = controller->transform().position();
        // Testing the heading as well as the position stops the controller from turning again on
        // the next step, while it is still just outside the 0 to 20 range.
        if ((c.z > 20 && ccHeading > 0) || (c.z < 0 && ccHeading < 0)) ccHeading = -ccHeading;
        controller->Move({0, -0.05f, ccHeading * kWalkSpeed * kStep});
        RaycastHit hit;
        // The position is read again because Move has changed it. Rows are 2 units apart and
        // robots 0.4 in radius, so the ray meets a row during roughly 0.8 of every 2 units walked
        // beside the robots, and the hit ratio stays well below 1.
        if (Physics::Raycast(controller->transform().position(), Vector3::right(), hit, kRayReach,
                             1u << LayerMask::kEnemy, QueryTriggerInteraction::Ignore))
            ++hits;
        queryAllocations += AllocationsMade() - before;
    }
};
ZAPPER_DEFINE_COMPONENT(Driver);

// Builds the world in the order the driver needs: floor, driver, robots, controller, and the
// warm-up last, once everything FixedUpdate reads is in place.
struct OursScene {
    explicit OursScene(int n, bool autoSync = true) {
        AddPhysicsAndInputModules(world);
        // Set for every scene, the default included, so that a run does not depend on what an
        // earlier benchmark chose.
        Physics::SetAutoSyncTransforms(autoSync);
        // Must equal the frame length passed in Step, so that one frame holds one fixed step.
        world.clock.fixedDeltaTime = kStep;
        GameObject& floor = world.CreateObject("floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({400, 1, 400});
        GameObject& host = world.CreateObject("driver");
        driver = &host.AddComponent<Driver>();
        for (int i = 0; i < n; ++i) {
            Lane lane = LaneOf(i, n);
            GameObject& robot = world.CreateObject("robot");
            robot.SetLayer(LayerMask::kEnemy);
            robot.transform().SetPosition({lane.x0, kHeight / 2, lane.z});
            auto& capsule = robot.AddComponent<CapsuleCollider>();
            capsule.SetRadius(kRadius);
            capsule.SetHeight(kHeight);
            robot.AddComponent<Rigidbody>().SetConstraints(kFreezeRotation);
            driver->robots.push_back(&robot);
            driver->lanes.push_back(lane);
            driver->headings.push_back(lane.dir);
        }
        GameObject& player = world.CreateObject("player");
        player.transform().SetPosition(ControllerStart());
        driver->controller = &player.AddComponent<CharacterController>();
        driver->controller->SetRadius(kRadius);
        driver->controller->SetHeight(kHeight);
        for (int i = 0; i < kWarmupSteps; ++i) Step();
    }
    void Step() { world.Frame(kStep); }

    World world;
    Driver* driver = nullptr;
};

// ---------------------------------------------------------------------------
// Bullet directly: the same bodies, shapes, settings and per-step work.
struct RawScene {
    // Mirrors OursScene value for value, so a change to a size, position or setting there has to
    // be repeated here for the comparison to hold.
    explicit RawScene(int n) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet takes half extents, so this is the same 400 x 1 x 400 box as in OursScene.
        floorShape = std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200));
        floor = std::make_unique<btCollisionObject>();
        floor->setCollisionShape(floorShape.get());
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor->setFriction(0.6f);
        world.addCollisionObject(floor.get(), kStaticGroup, ~kStaticGroup);
        // Bullet's capsule height leaves out the two round caps: 1.8 - 2 * 0.4 = 1.0 between the
        // cap centres, 1.8 in total.
        robotShape = std::make_unique<btCapsuleShape>(kRadius, kHeight - 2 * kRadius);
        btVector3 inertia;
        robotShape->calculateLocalInertia(1, inertia);
        for (int i = 0; i < n; ++i) {
            Lane lane = LaneOf(i, n);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, robotShape.get(), inertia);
            info.m_friction = 0.6f;
            // Bullet scales velocity by (1 - damping) to the power of the time step, so 1 -
            // exp(-0.05), about 0.049, gives a decay of exp(-0.05 * t).
            info.m_angularDamping = btScalar(1 - std::exp(-0.05f));
            info.m_startWorldTransform.setOrigin(btVector3(lane.x0, kHeight / 2, lane.z));
            auto body = std::make_unique<btRigidBody>(info);
            // A zero angular factor blocks all rotation, the counterpart of kFreezeRotation.
            body->setAngularFactor(btVector3(0, 0, 0));
            // Writing a transform does not wake a sleeping body, so the robots must never fall
            // asleep.
            body->forceActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get(), kEnemyGroup, btBroadphaseProxy::AllFilter);
            robots.push_back(std::move(body));
            lanes.push_back(lane);
            headings.push_back(lane.dir);
        }
        ccShape = std::make_unique<btCapsuleShape>(kRadius, kHeight - 2 * kRadius);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, ccShape.get());
        Vector3 s = ControllerStart();
        info.m_startWorldTransform.setOrigin(btVector3(s.x, s.y, s.z));
        controller = std::make_unique<btRigidBody>(info);
        // A body of mass 0 is static by default; the kinematic flag marks it as one that the
        // program moves itself.
        controller->setCollisionFlags(controller->getCollisionFlags() |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
        controller->forceActivationState(DISABLE_DEACTIVATION);
        // The mask leaves out the floor, so the simulation step makes no controller and floor
        // pair. The sweeps in MoveController use their own filter and still find the floor.
        world.addRigidBody(controller.get(), kPlayerGroup,
                           btBroadphaseProxy::AllFilter & ~kStaticGroup);
        for (int i = 0; i < kWarmupSteps; ++i) Step();
    }

    struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
        // self is the controller's body, which the sweep would otherwise hit at its own starting
        // point; dir is the unit direction of travel.
        Sweep(const btCollisionObject* self, const btVector3& from, const btVector3& to,
              const btVector3& dir)
            : ClosestConvexResultCallback(from, to), self(self), dir(dir) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return proxy->m_clientObject != self &&
                   ClosestConvexResultCallback::needsCollision(proxy);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool world) override {
            // Surfaces that the motion runs along or away from are skipped, and returning the
            // current fraction leaves the search range as it was. Walking along z on a floor with
            // normal (0, 1, 0) gives a dot product of 0, so the floor does not stop the slide.
            if (r.m_hitNormalLocal.dot(dir) >= btScalar(-1e-4)) return m_closestHitFraction;
            return ClosestConvexResultCallback::addSingleResult(r, world);
        }
        const btCollisionObject* self;
        btVector3 dir;
    };

    // Sweeps the capsule and slides it along what it hits, in at most four passes. From the start,
    // the motion (0, -0.05, 0.03) meets the floor after about a fifth of its length; the rest, (0,
    // -0.04, 0.024), loses its downward part, and the second pass moves 0.024 along z.
    void MoveController(btVector3 motion) {
        btVector3 pos = controller->getWorldTransform().getOrigin();
        btVector3 remaining = motion;
        for (int i = 0; i < 4; ++i) {
            btScalar len = remaining.length();
            // Also keeps the division below from dividing by zero.
            if (len < 1e-7f) break;
            btVector3 dir = remaining / len;
            btTransform from(btQuaternion::getIdentity(), pos),
                to(btQuaternion::getIdentity(), pos + remaining);
            Sweep cb(controller.get(), pos, pos + remaining, dir);
            world.convexSweepTest(ccShape.get(), from, to, cb, 0);
            if (!cb.hasHit()) {
                pos += remaining;
                break;
            }
            btScalar f = cb.m_closestHitFraction;
            // Stops 0.01 short of the surface, so the next sweep does not start in contact; the
            // max prevents a step backwards when the surface is nearer than that.
            pos += dir * std::max<btScalar>(0, f * len - 0.01f);
            btVector3 nrm = cb.m_hitNormalWorld.normalized();
            remaining *= (1 - f);
            // Removes the part of the motion that points into the surface, leaving the part along
            // it.
            remaining -= nrm * remaining.dot(nrm);
            // Ends the move when nothing is left or the slide would turn against the requested
            // motion, as in a corner.
            if (remaining.dot(motion) <= 0) break;
        }
        controller->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
    }

    void Step() {
        for (size_t i = 0; i < robots.size(); ++i) {
            btTransform t = robots[i]->getWorldTransform();
            btVector3 o = t.getOrigin();
            o.setX(Walk(o.x(), lanes[i], headings[i]));
            t.setOrigin(o);
            robots[i]->setWorldTransform(t);
            // Bullet keeps a second transform for interpolation; writing both leaves no trace of
            // the old position.
            robots[i]->setInterpolationWorldTransform(t);
        }
        uint64_t before = AllocationsMade();
        btVector3 c = controller->getWorldTransform().getOrigin();
        if ((c.z() > 20 && ccHeading > 0) || (c.z() < 0 && ccHeading < 0)) ccHeading = -ccHeading;
        MoveController(btVector3(0, -0.05f, ccHeading * kWalkSpeed * kStep));
        btVector3 from = controller->getWorldTransform().getOrigin(),
                  to = from + btVector3(kRayReach, 0, 0);
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        // Limiting the ray to the robots' group also keeps it from hitting the controller it
        // starts inside.
        ray.m_collisionFilterMask = kEnemyGroup;
        world.rayTest(from, to, ray);
        if (ray.hasHit()) ++hits;
        queryAllocations += AllocationsMade() - before;
        // With 0 substeps Bullet advances by exactly the time given, in one step, without its
        // accumulator of leftover time.
        world.stepSimulation(kStep, 0, kStep);
    }

    ~RawScene() {
        // The bodies are declared after world and so are destroyed before it. They must be taken
        // out first, or the world's destructor would reach freed objects.
        world.removeCollisionObject(controller.get());
        for (auto& r : robots) world.removeCollisionObject(r.get());
        world.removeCollisionObject(floor.get());
    }

    // One bit per group, since Bullet compares groups and masks with a bitwise and.
    static constexpr int kStaticGroup = 2, kEnemyGroup = 4, kPlayerGroup = 8;
    btDefaultCollisionConfiguration config;
    // The dispatcher, broadphase and solver are declared before world because it keeps pointers to
    // them and must be destroyed first.
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::unique_ptr<btCollisionShape> floorShape, robotShape;
    // Kept as a capsule type because the convex sweep needs a convex shape, not the general
    // collision shape.
    std::unique_ptr<btCapsuleShape> ccShape;
    std::unique_ptr<btCollisionObject> floor;
    std::vector<std::unique_ptr<btRigidBody>> robots;
    std::vector<Lane> lanes;
    std::vector<float> headings;
    std::unique_ptr<btRigidBody> controller;
    float ccHeading = 1;
    int hits = 0;
    uint64_t queryAllocations = 0;
};

// Call it after the timing loop, when the iteration count is final. One iteration is one step with
// one ray, so the hit ratio lies between 0 and 1, and the query allocations are a part of the
// total.
void Counters(benchmark::State& state, uint64_t allocations, uint64_t queryAllocations, int hits) {
    double steps = double(state.iterations());
    state.counters["allocs_per_step"] = double(allocations) / steps;
    state.counters["query_allocs_per_step"] = double(queryAllocations) / steps;
    state.counters["ray_hit_ratio"] = double(hits) / steps;
}

void BM_StepOurs(benchmark::State& state) {
    OursScene scene(int(state.range(0)));
    scene.driver->hits = 0;
    scene.driver->queryAllocations = 0;
    // Read after the scene is built and warmed up, so neither counts as allocations of a step.
    uint64_t before = AllocationsMade();
    for (auto _ : state) scene.Step();
    Counters(state, AllocationsMade() - before, scene.driver->queryAllocations, scene.driver->hits);
}
BENCHMARK(BM_StepOurs)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_StepRaw(benchmark::State& state) {
    RawScene scene(int(state.range(0)));
    scene.hits = 0;
    scene.queryAllocations = 0;
    uint64_t before = AllocationsMade();
    for (auto _ : state) scene.Step();
    Counters(state, AllocationsMade() - before, scene.queryAllocations, scene.hits);
}
BENCHMARK(BM_StepRaw)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Both worlds side by side, stepped in alternating blocks so that the
// machine's state drifts alike for both; the ratio is ours / raw.
void BM_StepRatio(benchmark::State& state) {
    const int n = int(state.range(0));
    OursScene ours(n);
    RawScene raw(n);
    constexpr int kBlock = 10;
    double oursSeconds = 0, rawSeconds = 0;
    using Clock = std::chrono::steady_clock;
    // An iteration times 10 steps of each world. Their sum is reported as the iteration's time,
    // which is why the registration asks for manual time; the per-step costs are in the counters.
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) ours.Step();
        auto t1 = Clock::now();
        for (int i = 0; i < kBlock; ++i) raw.Step();
        auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    double steps = double(state.iterations()) * kBlock;
    state.counters["ours_us_per_step"] = oursSeconds / steps * 1e6;
    state.counters["raw_us_per_step"] = rawSeconds / steps * 1e6;
    state.counters["ratio"] = oursSeconds / rawSeconds;
}
BENCHMARK(BM_StepRatio)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Single queries against the 1,000-robot world: cost and allocations per call.
// With the argument 1 (autoSyncTransforms, the default) each query first
// checks every body's transform; with 0 it is the ray cast alone.
void BM_Raycast(benchmark::State& state) {
    OursScene scene(1000, state.range(0) != 0);
    RaycastHit hit;
    int i = 0, hits = 0;
    // Its result is not used; it runs before the allocation count is read.
    Physics::Raycast({-5, 0.9f, 0}, Vector3::right(), hit, 100);  // buffers grow once
    uint64_t before = AllocationsMade();
    for (auto _ : state) {
        // The 1,000 robots stand in rows at even z, so rays at odd z pass 1 unit from the nearest
        // row, beyond the 0.4 radius, and about half of the queries hit. No step runs inside the
        // loop, so the robots stay where the warm-up left them.
        float z = float(i++ % 60);
        hits += Physics::Raycast({-5, 0.9f, z}, Vector3::right(), hit, 100, 1u << LayerMask::kEnemy,
                                 QueryTriggerInteraction::Ignore);
    }
    state.counters["allocs_per_query"] =
        double(AllocationsMade() - before) / double(state.iterations());
    state.counters["hit_ratio"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(1)->Arg(0)->ArgName("autoSync")->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    OursScene scene(1000, state.range(0) != 0);
    std::vector<Collider*> found;
    found.reserve(256);
    int i = 0;
    size_t total = 0;
    // A radius of 40, ten times that of the timed queries, gathers far more colliders, so the
    // buffers are already large enough for them.
    Physics::OverlapSphere({0, 1, 0}, 40, found);  // buffers grow once
    uint64_t before = AllocationsMade();
    for (auto _ : state) {
        // Walks a 30 by 30 grid of centres 2 units apart and repeats after 900 queries: i = 31
        // gives x = 2, z = 2. A sphere of radius 4 at height 1 reaches the floor too, so the count
        // per query is not of robots alone.
        Vector3 centre{float(i % 30) * 2, 1, float((i / 30) % 30) * 2};
        ++i;
        total += size_t(Physics::OverlapSphere(centre, 4, found));
    }
    state.counters["allocs_per_query"] =
        double(AllocationsMade() - before) / double(state.iterations());
    state.counters["colliders_per_query"] = double(total) / double(state.iterations());
}
BENCHMARK(BM_OverlapSphere)->Arg(1)->Arg(0)->ArgName("autoSync")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zapper

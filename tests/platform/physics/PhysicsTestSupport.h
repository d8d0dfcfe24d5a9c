/*
 * Sets up a World with the physics and input modules and a 0.02 s fixed step, so that a Step()
 * call advances the simulation a known number of steps. Box, Ball and Floor put objects into that
 * world and return references for the test to adjust before it steps. A ContactRecorder added to
 * such an object receives contact callbacks during a step and writes them down as strings, which
 * the test counts afterwards.
 */
#pragma once
// A world with physics and input, builders for the usual bodies, and a
// component that writes down every contact message it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace zapper::testing {

// Every message as "Kind:other object's name", in arrival order.
class ContactRecorder : public Component {
    ZAPPER_COMPONENT(ContactRecorder, Component)
  public:
    std::vector<std::string> log;
    std::vector<Collision> collisions;  // Enter and Stay records, in order
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("Enter:" + Name(c));
        collisions.push_back(c);
    }
    void OnCollisionStay(const Collision& c) override {
        log.push_back("Stay:" + Name(c));
        collisions.push_back(c);
    }
    void OnTriggerEnter(Collider& other) override {
        // Triggers go into log but not into collisions, so the two vectors stop matching index by
        // index once a trigger is recorded.
        log.push_back("Trigger:" + other.gameObject().name());
    }
    int Count(const std::string& entry) const {
        // Whole strings are compared, so "Enter:box" does not count an entry "Enter:box2".
        return int(std::count(log.begin(), log.end(), entry));
    }
    static std::string Name(const Collision& c) {
        // A contact without an object is logged as "?" instead of dereferencing null.
        return c.gameObject() ? c.gameObject()->name() : "?";
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() {
        AddPhysicsAndInputModules(world);
        // Must equal the frame length used in Step, or a frame would no longer mean one step.
        world.clock.fixedDeltaTime = 0.02f;
    }

    PhysicsWorld& physics() { return *world.GetModule<PhysicsWorld>(); }

    // One fixed step per call (frames of exactly 0.02 s).
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(0.02);
    }

    GameObject& Box(const std::string& name, Vector3 position, Vector3 size, bool trigger = false) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return o;
    }
    GameObject& Ball(const std::string& name, Vector3 position, float radius = 0.5f,
                     bool body = true) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(position);
        o.AddComponent<SphereCollider>().SetRadius(radius);
        // Without a body the ball is a static collider and does not fall.
        if (body) o.AddComponent<Rigidbody>();
        return o;
    }
    // Centre -0.5 and height 1 put the top at y = 0, so a resting body's height is its own half
    // height.
    GameObject& Floor() { return Box("floor", {0, -0.5f, 0}, {20, 1, 20}); }

    World world;
};

}  // namespace zapper::testing

/*
 * Gives the physics tests a common base that creates objects in the active scene, fits them with
 * colliders and bodies, and drives the engine one fixed step at a time. Scenes, engine and gravity
 * are global state, so TearDown resets them after each test. TriggerLog can be added to an object
 * to record its trigger messages in order of arrival.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

// Every test starts from an empty world with the default gravity.
class PhysicsTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::Scenes::ResetAll();
        platform::Engine::Reset();
        platform::Physics::set_gravity({0, 0, 9.81f});
    }
    static platform::GameObject* Make(const std::string& name, platform::Vector3 position,
                                      platform::Transform* parent = nullptr) {
        auto* go = platform::Scenes::Active().CreateObject(name);
        if (parent) go->transform()->SetParent(parent, false);
        // Set after parenting, so that the position given is the final one whatever the parent's
        // placement.
        go->transform()->set_position(position);
        return go;
    }
    static platform::BoxCollider* Box(platform::GameObject* go, platform::Vector3 size,
                                      bool trigger = false) {
        auto* c = go->AddComponent<platform::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    // A dynamic ball of radius 0.5 that spins freely.
    static platform::Rigidbody* Ball(platform::GameObject* go, bool gravity = true) {
        go->AddComponent<platform::SphereCollider>();
        auto* rb = go->AddComponent<platform::Rigidbody>();
        rb->useGravity = gravity;
        // With no drag a spin keeps its rate, and turn angles can be worked out as rate times
        // time.
        rb->angularDrag = 0;
        return rb;
    }
    // One fixed step per frame.
    static void Steps(int n) {
        // Each frame lasts exactly one fixed step, so n frames advance the simulation by n steps,
        // 20 of them by 0.4 s.
        for (int i = 0; i < n; ++i) platform::Engine::Frame(platform::Time::fixedDeltaTime());
    }
};

// Records the trigger messages its object receives as "Enter:Other" / "Exit:Other".
class TriggerLog : public platform::Behaviour {
public:
    std::vector<std::string> calls;
    void OnTriggerEnter(platform::Collider& other) override {
        calls.push_back("Enter:" + other.gameObject()->name);
    }
    void OnTriggerExit(platform::Collider& other) override {
        calls.push_back("Exit:" + other.gameObject()->name);
    }
};

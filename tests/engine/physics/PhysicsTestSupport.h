/*
 * Sets up small physics scenes and records what happens in them. Box and Ball build an object with
 * its layer, its position and one collider; AddBody then gives it a rigid body, and without that
 * call the object has none. A Recorder on the same object counts each kind of message and writes
 * enters, exits and hits into one log in arrival order, so a test can compare a whole sequence at
 * once. Stays are only counted, since they repeat while contact lasts and would tie the log to the
 * number of steps.
 */
#pragma once
// Builders for physics scenes and a behaviour that records the messages it gets.
#include "EngineFixture.h"
#include "engine/physics/Physics.h"

#include <string>
#include <vector>

namespace physicstest {

using namespace engine;

struct Recorder : Behaviour {
    std::vector<std::string> log; // "enter Name", "exit Name", "hit Name"
    int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
    int collisionEnters = 0, collisionStays = 0, collisionExits = 0;
    Collision lastCollision;

    void OnTriggerEnter(Collider* other) override {
        ++triggerEnters;
        log.push_back("enter " + other->gameObject()->name());
    }
    void OnTriggerStay(Collider*) override { ++triggerStays; }
    void OnTriggerExit(Collider* other) override {
        ++triggerExits;
        log.push_back("exit " + other->gameObject()->name());
    }
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnters;
        // Holds the latest collision only; each new hit overwrites the one before.
        lastCollision = c;
        log.push_back("hit " + c.collider->gameObject()->name());
    }
    void OnCollisionStay(const Collision&) override { ++collisionStays; }
    void OnCollisionExit(const Collision&) override { ++collisionExits; }
};

inline GameObject* Box(const std::string& name, const Vector3& position, const Vector3& size,
                       bool trigger = false, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
}

inline GameObject* Ball(const std::string& name, const Vector3& position, float radius, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    return go;
}

inline Rigidbody* AddBody(GameObject* go, float mass = 1, bool gravity = true, bool kinematic = false) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetUseGravity(gravity);
    rb->SetIsKinematic(kinematic);
    return rb;
}

// A floor whose top face is at y = 0.
inline GameObject* Floor(int layer = 0) {
    // Height 1 centred at -0.5 puts the top at -0.5 + 0.5 = 0; the floor spans -20 to 20 on x and
    // z.
    return Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40), false, layer);
}

inline void ExpectNear(const Vector3& got, const Vector3& want, float tol) {
    // The tolerance applies to each axis on its own, and all three are checked even after one
    // fails.
    EXPECT_NEAR(got.x, want.x, tol) << got.ToString() << " vs " << want.ToString();
    EXPECT_NEAR(got.y, want.y, tol) << got.ToString() << " vs " << want.ToString();
    EXPECT_NEAR(got.z, want.z, tol) << got.ToString() << " vs " << want.ToString();
}

} // namespace physicstest

/*
 * Shared base for the physics tests: it owns a fresh world for each test, builds simple objects in
 * it and records contact callbacks. A test creates objects through the helpers, adds a ContactLog
 * where it wants to listen, steps the world and then reads the log's counters.
 */
#pragma once
// A small physics scene per test: one physics step per stepped frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/contact_listener.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_registration.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/test_world.h"

namespace engine::physics_test {

// Counts what reaches it and keeps the last collision.
class ContactLog : public Behaviour, public ContactListener {
 public:
  int enter = 0, stay = 0, exit = 0;
  int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
  // Every solid enter is added in order of arrival, so entered[0] belongs to the first one.
  std::vector<Collision> entered;
  std::vector<std::string> triggerOthers;
  void OnCollisionEnter(const Collision& c) override {
    ++enter;
    entered.push_back(c);
  }
  void OnCollisionStay(const Collision&) override { ++stay; }
  void OnCollisionExit(const Collision&) override { ++exit; }
  void OnTriggerEnter(Collider& other) override {
    ++triggerEnter;
    // The name is copied, so it stays readable after the other object is gone.
    triggerOthers.push_back(other.gameObject()->name);
  }
  void OnTriggerStay(Collider&) override { ++triggerStay; }
  void OnTriggerExit(Collider&) override { ++triggerExit; }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // A step is 0.02 s, so 50 steps make one second. The tests' step counts and distances rely on
  // this.
  PhysicsTest() : tw(0.02f) { RegisterPhysicsTypes(); }

  GameObject* Object(const std::string& name, const Vec3& pos, Transform* parent = nullptr) {
    GameObject* go = tw.Create(name, parent);
    go->transform()->SetPosition(pos);
    return go;
  }
  GameObject* Box(const std::string& name, const Vec3& pos, const Vec3& size = Vec3(1), int layer = 0,
                  bool trigger = false) {
    GameObject* go = Object(name, pos);
    // The layer is set before the collider is added.
    go->layer = layer;
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
  }
  GameObject* Ball(const std::string& name, const Vec3& pos, float radius = 0.5f) {
    GameObject* go = Object(name, pos);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    return go;
  }
  // Adds only the body. Its shape comes from colliders on the object or its children, which may be
  // added before or after.
  static Rigidbody* Body(GameObject* go, bool gravity = true, bool kinematic = false) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(gravity);
    rb->SetIsKinematic(kinematic);
    return rb;
  }

  engine::testing::TestWorld tw;
};

}  // namespace engine::physics_test

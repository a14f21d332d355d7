#pragma once
// A small walkable world per test: boxes as static geometry, agents and obstacles on it, and
// frames of 0.05 s.
#include <gtest/gtest.h>

#include <string>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/nav/nav_mesh_modifier_volume.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_registration.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_registration.h"
#include "engine/testing/test_world.h"

namespace engine::nav_test {

class NavTest : public ::testing::Test {
 protected:
  NavTest() {
    RegisterPhysicsTypes();
    RegisterNavTypes();
  }

  // A static box whose top face is at `top`, spanning x0..x1 and z0..z1.
  GameObject* Slab(float x0, float x1, float z0, float z1, float top = 0.0f, float thickness = 0.5f,
                   int area = -1) {
    GameObject* go = tw.Create("slab");
    go->transform()->SetPosition(Vec3((x0 + x1) / 2, top - thickness / 2, (z0 + z1) / 2));
    go->AddComponent<BoxCollider>()->SetSize(Vec3(x1 - x0, thickness, z1 - z0));
    if (area >= 0) go->AddComponent<NavMeshModifier>()->area = static_cast<NavArea>(area);
    return go;
  }
  // A wall standing on the ground (top 3 m up).
  GameObject* Wall(float x0, float x1, float z0, float z1) { return Slab(x0, x1, z0, z1, 3.0f, 3.0f); }

  NavMeshAgent* Agent(const Vec3& at, float speed = 3.5f) {
    GameObject* go = tw.Create("walker");
    go->transform()->SetPosition(at);
    auto* a = go->AddComponent<NavMeshAgent>();
    a->radius = 0.3f;
    a->speed = speed;
    a->acceleration = 20.0f;
    a->angularSpeed = 720.0f;
    return a;
  }

  // Steps until the agent is within `within` metres of `target` (flat distance) or the time
  // is up; the time it took, or a negative number.
  float WalkUntilNear(NavMeshAgent* a, const Vec3& target, float within, float seconds) {
    for (float t = 0; t < seconds; t += tw.frameTime()) {
      tw.Step();
      const Vec3 p = a->transform()->position();
      if (glm::length(Vec3(p.x - target.x, 0, p.z - target.z)) < within) return t;
    }
    return -1;
  }

  testing::TestWorld tw{0.05f};
};

}  // namespace engine::nav_test

#pragma once
// PhysicsWorld: the Bullet simulation of one World, a subsystem created by the first collider or
// body. Each physics step: transforms moved by game code reach the simulation, Bullet steps once,
// dynamic bodies write their poses back, and contacts are delivered (see contact_listener.h).
// Game code uses the components and Physics (physics.h); this class is for the engine.
#include <memory>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;
class Joint;
class RaycastVehicle;
class Rigidbody;

class PhysicsWorld : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  static PhysicsWorld& Of(World& world);    // creates it on first use
  static PhysicsWorld* Find(World& world);  // null when nothing has used physics yet

  void FixedStep(float dt) override;

  // Brings added, removed and changed colliders and bodies into the simulation now.
  void SyncStructure();
  // That, and moves the simulation to where game code put transforms (done before every step).
  void SyncTransforms();

  // Queries; `direction` need not be normalised; hitTriggers false skips trigger colliders.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, bool hitTriggers,
               RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                                     bool hitTriggers);
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, LayerMask mask,
                  bool hitTriggers, RaycastHit* hit);
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask, bool hitTriggers);

  size_t colliderCount() const;
  size_t jointCount() const;  // joints the simulation holds now

  struct Impl;

 private:
  friend class Collider;
  friend class Joint;
  friend class RaycastVehicle;
  friend class Rigidbody;
  // Registration; none of these walks the hierarchy, so they are safe during teardown.
  void Add(Collider& c);
  void Remove(Collider& c);
  void Replace(Collider& c);  // shape or trigger flag changed
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  void Rebuild(Rigidbody& rb);  // kinematic switched
  void Add(Joint& j);  // joint_set.cpp
  void Remove(Joint& j);
  void Reset(Joint& j);  // set up again: the constraint is made anew
  void Add(RaycastVehicle& v);  // raycast_vehicle.cpp
  void Remove(RaycastVehicle& v);
  void Reset(RaycastVehicle& v);  // the Bullet vehicle is made anew

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

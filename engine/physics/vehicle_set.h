#pragma once
// Internal: the raycast vehicles of one physics world. A vehicle waits until the body on its
// object is simulated, then gets a Bullet vehicle (an action of the dynamics world); the
// Bullet vehicle goes the moment its body leaves the simulation, and the vehicle waits again.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine {
class RaycastVehicle;
}

namespace engine::physics_detail {

struct BodyEntry;

// Casts the wheels' rays past the vehicle's own colliders and triggers, on the ground layers.
class GroundRaycaster : public btVehicleRaycaster {
 public:
  GroundRaycaster(btDynamicsWorld& world, const BodyEntry& self, uint32_t layers)
      : world_(world), self_(self), layers_(layers) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  btDynamicsWorld& world_;
  const BodyEntry& self_;
  uint32_t layers_;
};

// Bullet's vehicle with what ours adds in the step: nothing while the body is asleep or
// kinematic, and the upright help for two-wheelers.
class BulletVehicle : public btRaycastVehicle {
 public:
  BulletVehicle(RaycastVehicle& owner, const BodyEntry& body, btDynamicsWorld& world);
  void updateAction(btCollisionWorld* world, btScalar step) override;
  RaycastVehicle& owner() { return owner_; }
  const BodyEntry& bodyEntry() const { return body_; }
  // Places the wheel meshes where the wheels are (after a step).
  void PlaceWheels();

 private:
  void KeepUpright(btScalar step);

  RaycastVehicle& owner_;
  const BodyEntry& body_;
  GroundRaycaster raycaster_;
  btVehicleTuning tuning_;
  bool placedAtRest_ = false;  // the wheels were placed while the body slept
};

class VehicleSet {
 public:
  VehicleSet();
  ~VehicleSet();
  void Add(RaycastVehicle& v);
  void Remove(RaycastVehicle& v, btDynamicsWorld& world);
  void Reset(RaycastVehicle& v, btDynamicsWorld& world);  // built again when next possible
  void BodyGone(const BodyEntry* body, btDynamicsWorld& world);
  void Sync(PhysicsWorld::Impl& m);
  void PlaceWheels();
  void Clear(btDynamicsWorld& world);

 private:
  struct Entry {
    RaycastVehicle* vehicle = nullptr;
    std::unique_ptr<BulletVehicle> bullet;
    bool waiting = false;
  };
  Entry* Find(const RaycastVehicle& v) const;
  void Drop(Entry& e, btDynamicsWorld& world);
  void Wait(Entry& e);

  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<const RaycastVehicle*, Entry*> index_;
  std::vector<Entry*> waiting_;
  std::vector<Entry*> live_;  // in the order they were built
};

}  // namespace engine::physics_detail

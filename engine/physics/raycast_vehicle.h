#pragma once
// RaycastVehicle: a wheeled vehicle on the Rigidbody of its object (Bullet's raycast vehicle).
// Each wheel is a ray cast down from its suspension's top: the spring (`suspensionStiffness`,
// per unit of the body's mass) and dampers hold the body up, and the wheel's grip
// (`frictionSlip`) drives, brakes and turns it. The body's own colliders, triggers and layers
// outside `groundLayers` are not driven on.
//
// Wheels, in the body's frame (its Transform without scale; +Z forward, +X right, +Y up):
// `position` is the wheel's centre with the suspension at its rest length, so its top sits
// `suspensionRestLength` above it. A steered wheel turns by the steering angle (positive turns
// right), a powered one shares the engine force; the brake acts on every wheel. After every
// step each wheel's `wheel` transform (the wheel mesh; may be none) is placed where the wheel
// is, turned by its steering and spun by its rolling, on top of the pose it had in the body
// when the vehicle entered the simulation.
//
// A bike: two wheels in line cannot stand, so `uprightStrength` (1/s², 0: off) and
// `uprightDamping` (1/s) turn the body about its forward axis towards upright, leaning it into
// a turn by the angle the turn asks for (speed × turn rate against gravity), at most
// `maxLean` degrees.
//
// The wheels are read when the vehicle enters the simulation (its body simulated and this
// component on); after changing them call Rebuild. A sleeping or kinematic body is not driven.
//
//   {"type": "RaycastVehicle", "fields": {"wheels": [{"wheel": {"ref": "fl"}, "position": [-0.8, 0.35, 1.3],
//     "radius": 0.35, "steered": true}, ...], "groundLayers": ["Default", "Ground"]}}
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/reflect/type_registry.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
class VehicleSet;
class BulletVehicle;
}  // namespace physics_detail

struct VehicleWheel {
  static void Reflect(TypeBuilder<VehicleWheel>& t);

  Ref<Transform> wheel;                // the mesh moved to the wheel after each step; may be none
  Vec3 position{0.0f};                 // centre at rest length, body frame, metres
  float radius = 0.35f;                // metres
  float suspensionRestLength = 0.3f;   // metres
  float maxSuspensionTravel = 0.25f;   // metres the spring may compress beyond rest and stretch
  float suspensionStiffness = 30.0f;   // spring rate per kg of the body: N/m per kg
  float dampingCompression = 2.3f;     // damping while compressing, per kg: N·s/m per kg
  float dampingRelaxation = 4.4f;      // damping while extending, per kg
  float frictionSlip = 2.0f;           // grip: the largest sideways and driving impulse per unit load
  float rollInfluence = 0.1f;          // 0: side forces act at the body's centre height (no body roll); 1: at the ground
  bool steered = false;
  bool powered = false;
};

class RaycastVehicle : public Component {
 public:
  static void Reflect(TypeBuilder<RaycastVehicle>& t);
  RaycastVehicle();
  ~RaycastVehicle() override;

  std::vector<VehicleWheel> wheels;
  LayerMask groundLayers = Physics::kDefaultRaycastLayers;
  float uprightStrength = 0.0f;  // 1/s²; 0: no help standing up (four wheels need none)
  float uprightDamping = 0.0f;   // 1/s
  float maxLean = 30.0f;         // degrees

  // Requests kept until changed; they act from the next step on, and steering or engine force
  // wakes a sleeping body.
  void SetSteering(float degrees);  // steered wheels; positive turns right
  void SetEngineForce(float newtons);  // shared by the powered wheels; negative drives backwards
  void SetBrake(float newtons);  // on every wheel, at least 0
  float steering() const { return steering_; }
  float engineForce() const { return engineForce_; }
  float brake() const { return brake_; }

  // Speed along the body's forward axis, m/s (negative backwards); 0 while not simulated.
  float forwardSpeed() const;
  bool IsSimulated() const { return vehicle_ != nullptr; }
  // Of wheel i (0 while not simulated or out of range): whether it touches the ground, and
  // the suspension's length now (rest length when in the air), metres.
  bool IsGrounded(size_t i) const;
  float SuspensionLength(size_t i) const;
  // Takes the wheels afresh (after changing `wheels`).
  void Rebuild();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class physics_detail::VehicleSet;
  friend class physics_detail::BulletVehicle;
  void Apply();  // the requests onto the simulated wheels

  // Each wheel mesh's rotation in the body's frame when first simulated; kept while the mesh
  // stays the same, so building the vehicle again (its body back) takes no steer or spin in.
  struct MeshRest {
    Ref<Transform> mesh;
    Quat rotation{1, 0, 0, 0};
  };
  const Quat& RestOf(size_t wheel, const Quat& bodyRotation);
  std::vector<MeshRest> meshRest_;

  float steering_ = 0;
  float engineForce_ = 0;
  float brake_ = 0;
  PhysicsWorld* physics_ = nullptr;                 // set while registered
  physics_detail::BulletVehicle* vehicle_ = nullptr;  // owned by the physics world
};

}  // namespace engine

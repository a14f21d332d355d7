#pragma once
// Rigidbody: puts an object under physics. A dynamic body moves by gravity, forces and
// contacts and writes its pose to its Transform after every step; setting that Transform
// teleports it. A kinematic body follows its Transform (or MovePosition) and pushes dynamic
// bodies without being pushed. The body's colliders are those on its object and on children
// that have no nearer Rigidbody. The body turns about its Transform's origin.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody_constraints.h"
#include "engine/reflect/type_registry.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
 public:
  static void Reflect(TypeBuilder<Rigidbody>& t);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float kg);  // at least 1e-7
  // Linear and angular drag: the share of speed lost per second is about drag / (1 + drag × step).
  float drag() const { return drag_; }
  void SetDrag(float drag);  // at least 0
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool value);
  bool isKinematic() const { return isKinematic_; }
  // Switching to dynamic starts the body at rest.
  void SetIsKinematic(bool value);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);
  CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);
  // What Continuous sets on the simulated body, in metres: a step longer than the threshold
  // is swept with a ball of the radius (both half the body's thinnest extent). 0 when
  // Discrete, and while the body is not simulated or is made of several colliders, which
  // are stepped discretely.
  float ccdMotionThreshold() const;
  float ccdSweptSphereRadius() const;

  Vec3 velocity() const;  // m/s; of a kinematic body: how fast it was moved in the last step
  void SetVelocity(const Vec3& v);  // frozen axes stay 0; no effect on kinematic bodies
  Vec3 angularVelocity() const;     // radians per second about world axes
  void SetAngularVelocity(const Vec3& w);
  // Velocity of the body at a world point (its spin included).
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  // The body's pose; setting it moves body and Transform at once (a teleport).
  Vec3 position() const;
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& q);
  // Moves the body to the pose during the next step: a kinematic body sweeps there pushing what
  // is in the way; a dynamic one is placed there with its velocity kept. Until then position()
  // and rotation() report the pose asked for, so moves made one after another in a frame add up.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);

  // Forces act on dynamic bodies only. Force and Acceleration spread over the next step;
  // Impulse and VelocityChange change the velocity at once.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // A push away from `center`: full `force` at the centre falling linearly to 0 at `radius`
  // (radius 0: full force at any distance). The direction is taken from the centre moved
  // `upwardsModifier` metres down, which throws bodies upward.
  void AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  btRigidBody* Live() const;  // the simulated body, brought up to date; null while not simulated
  void ApplyMaterial();       // mass, drag, gravity, constraints onto the simulated body

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
  Vec3 velocity_{0.0f};  // kept while not simulated
  Vec3 angularVelocity_{0.0f};
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vec3 movePosition_{0.0f};
  Quat moveRotation_{1, 0, 0, 0};
  PhysicsWorld* physics_ = nullptr;  // set while registered
  btRigidBody* body_ = nullptr;      // owned by the physics world
};

}  // namespace engine

#pragma once
// Joint: holds the Rigidbody on its object to another Rigidbody (`connectedBody`) or, with none,
// to the world. Its frame sits at `anchor` in the object's local space (scale included) with its
// main axis along `axis`; on the connected side the frame sits where it was, relative to that
// body, when the joint was set up (enabled, or its connection, anchor or axes changed), unless
// `autoConfigureConnectedAnchor` is off and `connectedAnchor` (the connected body's local space;
// the world's with none) places it. Angles and limits are measured from that rest pose.
// The simulation gets the joint once both bodies are simulated, and loses it when either goes;
// a joint whose connected body was destroyed holds nothing (it does not fall back to the world).
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"

class btRigidBody;
class btTypedConstraint;

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
class JointSet;
}

// Solver passes for each joint per step (Bullet gives contacts 10).
inline constexpr int kJointSolverIterations = 30;

class Joint : public Component {
 public:
  static void Reflect(TypeBuilder<Joint>& t);
  ~Joint() override;

  Ref<Rigidbody> connectedBody() const { return connectedBody_; }
  void SetConnectedBody(Ref<Rigidbody> body);  // null: held to the world
  Vec3 anchor() const { return anchor_; }
  void SetAnchor(const Vec3& localPoint);
  Vec3 axis() const { return axis_; }
  void SetAxis(const Vec3& localAxis);  // need not be normalised; zero falls back to +X
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool value);
  Vec3 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(const Vec3& point);
  // Off (the default): the two bodies do not collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool value);

  // True while the simulation holds the joint.
  bool IsSimulated() const { return constraint_ != nullptr; }
  // How far the joint is from its rest pose, in degrees: the turn about `axis` (twist, ±180)
  // and the tilt of `axis` away from where it rests (swing, 0 to 180).
  void SwingTwist(float* swingDegrees, float* twistDegrees) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // A joint frame: a point and a rotation in a body's frame (its Transform without scale).
  struct Frame {
    Vec3 origin{0.0f};
    Quat rotation{1, 0, 0, 0};
  };
  // The rotation whose +X is `axis_` and whose +Y is `secondary` made perpendicular to it.
  Quat AxisRotation(const Vec3& secondary) const;
  // The rotation of this side's frame in the object's frame.
  virtual Quat FrameRotation() const = 0;
  // The Bullet constraint between `a` (this object's body) and `b` (the connected body, or
  // Bullet's fixed body for the world), in the frames taken at set-up.
  virtual std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody& b, const Frame& frameA,
                                                   const Frame& frameB) const = 0;
  // Takes the rest pose again and has the simulation rebuild the joint (connection or axes changed).
  void SetUp();
  // Rebuilds the live constraint with the rest pose kept (limits changed).
  void LimitsChanged();
  // Relative rotation of the connected frame to this frame now: identity at the rest pose.
  // Null-safe: identity while the connected side is gone.
  Quat RelativeRotation() const;
  const Frame& frameA() const { return frameA_; }
  const Frame& frameB() const { return frameB_; }

 private:
  friend class PhysicsWorld;
  friend class physics_detail::JointSet;

  Ref<Rigidbody> connectedBody_;
  bool connected_ = false;  // a body was named (an empty handle then means it is gone)
  Vec3 anchor_{0.0f};
  Vec3 axis_{1, 0, 0};
  bool autoConfigure_ = true;
  Vec3 connectedAnchor_{0.0f};
  bool enableCollision_ = false;
  Frame frameA_, frameB_;
  bool hasRest_ = false;  // frames taken
  PhysicsWorld* physics_ = nullptr;          // set while registered
  btTypedConstraint* constraint_ = nullptr;  // owned by the physics world
};

}  // namespace engine

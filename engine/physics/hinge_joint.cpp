#include "engine/physics/hinge_joint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/bullet_shapes.h"

namespace engine {

using physics_detail::ToBt;

namespace {
// Bullet turns a hinge about its frame's +Z; ours turn about +X (the joint's axis).
const Quat kZToX = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));

btTransform HingeFrame(const Vec3& origin, const Quat& rotation) {
  return btTransform(ToBt(glm::normalize(rotation * kZToX)), ToBt(origin));
}
}  // namespace

void HingeJoint::Reflect(TypeBuilder<HingeJoint>& t) {
  t.base<Joint>()
      .property("useLimits", &HingeJoint::useLimits, &HingeJoint::SetUseLimits)
      .property("minAngle", &HingeJoint::minAngle, &HingeJoint::SetMinAngle)
      .property("maxAngle", &HingeJoint::maxAngle, &HingeJoint::SetMaxAngle);
}

void HingeJoint::SetUseLimits(bool v) {
  useLimits_ = v;
  LimitsChanged();
}
void HingeJoint::SetMinAngle(float d) {
  minAngle_ = std::clamp(d, -180.0f, 180.0f);
  LimitsChanged();
}
void HingeJoint::SetMaxAngle(float d) {
  maxAngle_ = std::clamp(d, -180.0f, 180.0f);
  LimitsChanged();
}

float HingeJoint::angle() const {
  float twist = 0;
  SwingTwist(nullptr, &twist);
  return twist;
}

Quat HingeJoint::FrameRotation() const { return AxisRotation(std::fabs(axis().y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1)); }

std::unique_ptr<btTypedConstraint> HingeJoint::Build(btRigidBody& a, btRigidBody& b, const Frame& fa,
                                                     const Frame& fb) const {
  auto hinge = std::make_unique<btHingeConstraint>(a, b, HingeFrame(fa.origin, fa.rotation),
                                                   HingeFrame(fb.origin, fb.rotation), false);
  if (useLimits_) {
    hinge->setLimit(glm::radians(std::min(minAngle_, maxAngle_)), glm::radians(std::max(minAngle_, maxAngle_)));
    // Back within the limits quickly: a knee under the weight of the body stays near its stop.
    hinge->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f);
  }
  // More solver passes than a contact gets: a limb carries the pull of every limb below it.
  hinge->setOverrideNumSolverIterations(kJointSolverIterations);
  return hinge;
}

}  // namespace engine

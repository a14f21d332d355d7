/*
 * Turns a swing axis and three angle limits into a Bullet cone-twist constraint. The setters store
 * a value and then notify the base joint, through SetUp for the axis, which shapes the joint
 * frame, and through LimitsChanged for the limits. Build reads the stored values when a constraint
 * is made.
 */
#include "engine/physics/character_joint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/bullet_shapes.h"

namespace engine {

using physics_detail::ToBt;

namespace {
btTransform BtFrame(const Vec3& origin, const Quat& rotation) {
  return btTransform(ToBt(glm::normalize(rotation)), ToBt(origin));
}
float Span(float degrees) { return glm::radians(std::clamp(degrees, 0.0f, 180.0f)); }
}  // namespace

void CharacterJoint::Reflect(TypeBuilder<CharacterJoint>& t) {
  // Each property goes through its setter, so reflected writes are clamped like those from code.
  t.base<Joint>()
      .property("swingAxis", &CharacterJoint::swingAxis, &CharacterJoint::SetSwingAxis)
      .property("twistLimit", &CharacterJoint::twistLimit, &CharacterJoint::SetTwistLimit)
      .property("swing1Limit", &CharacterJoint::swing1Limit, &CharacterJoint::SetSwing1Limit)
      .property("swing2Limit", &CharacterJoint::swing2Limit, &CharacterJoint::SetSwing2Limit);
}

void CharacterJoint::SetSwingAxis(const Vec3& a) {
  swingAxis_ = a;
  SetUp();
}
// Out-of-range angles are clamped, not refused: -10 becomes 0 and 200 becomes 180.
void CharacterJoint::SetTwistLimit(float d) {
  twistLimit_ = std::clamp(d, 0.0f, 180.0f);
  LimitsChanged();
}
void CharacterJoint::SetSwing1Limit(float d) {
  swing1Limit_ = std::clamp(d, 0.0f, 180.0f);
  LimitsChanged();
}
void CharacterJoint::SetSwing2Limit(float d) {
  swing2Limit_ = std::clamp(d, 0.0f, 180.0f);
  LimitsChanged();
}

Quat CharacterJoint::FrameRotation() const { return AxisRotation(swingAxis_); }

// The caller owns the result, which refers to both bodies and so must not outlive them.
std::unique_ptr<btTypedConstraint> CharacterJoint::Build(btRigidBody& a, btRigidBody& b, const Frame& fa,
                                                         const Frame& fb) const {
  auto cone = std::make_unique<btConeTwistConstraint>(a, b, BtFrame(fa.origin, fa.rotation),
                                                      BtFrame(fb.origin, fb.rotation));
  // Bullet's first swing span turns about the frame's +Z, its second about +Y (the swing axis).
  cone->setLimit(Span(swing2Limit_), Span(swing1Limit_), Span(twistLimit_), 1.0f, 0.6f);
  // More solver passes than a contact gets: a limb carries the pull of every limb below it.
  cone->setOverrideNumSolverIterations(kJointSolverIterations);
  return cone;
}

}  // namespace engine

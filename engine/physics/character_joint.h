#pragma once
// CharacterJoint: a ball joint with a cone, for shoulders, hips and necks. The body's `axis`
// (its twist axis) may tilt from its rest direction by up to `swing1Limit` degrees about
// `swingAxis` and `swing2Limit` degrees about the axis at right angles to both (an elliptic cone),
// and turn about itself by up to ±`twistLimit` degrees.
#include "engine/physics/joint.h"

namespace engine {

class CharacterJoint : public Joint {
 public:
  static void Reflect(TypeBuilder<CharacterJoint>& t);

  Vec3 swingAxis() const { return swingAxis_; }
  void SetSwingAxis(const Vec3& localAxis);  // made perpendicular to `axis`
  float twistLimit() const { return twistLimit_; }
  void SetTwistLimit(float degrees);  // 0 to 180
  float swing1Limit() const { return swing1Limit_; }
  void SetSwing1Limit(float degrees);  // 0 to 180
  float swing2Limit() const { return swing2Limit_; }
  void SetSwing2Limit(float degrees);

 protected:
  Quat FrameRotation() const override;
  std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody& b, const Frame& frameA,
                                           const Frame& frameB) const override;

 private:
  Vec3 swingAxis_{0, 1, 0};
  float twistLimit_ = 20;
  float swing1Limit_ = 45;
  float swing2Limit_ = 45;
};

}  // namespace engine

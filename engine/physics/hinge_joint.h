#pragma once
// HingeJoint: the body turns about one axis (`axis`, through `anchor`) relative to the connected
// body or the world, like a door or an elbow; with `useLimits`, only between `minAngle` and
// `maxAngle` degrees from the rest pose, positive by the right hand about `axis`.
#include "engine/physics/joint.h"

namespace engine {

class HingeJoint : public Joint {
 public:
  static void Reflect(TypeBuilder<HingeJoint>& t);

  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool value);
  float minAngle() const { return minAngle_; }
  void SetMinAngle(float degrees);  // -180 to 180; the two limits are used in order
  float maxAngle() const { return maxAngle_; }
  void SetMaxAngle(float degrees);

  // The turn about the axis from the rest pose now, in degrees (±180).
  float angle() const;

 protected:
  Quat FrameRotation() const override;
  std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody& b, const Frame& frameA,
                                           const Frame& frameB) const override;

 private:
  bool useLimits_ = false;
  float minAngle_ = -90;
  float maxAngle_ = 90;
};

}  // namespace engine

#pragma once
// SphereCollider: a ball of `radius` metres around `center` in the object's frame.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  static void Reflect(TypeBuilder<SphereCollider>& t);

  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);  // at least 0
  ColliderShape shape() const override;

 private:
  Vec3 center_{0.0f};
  float radius_ = 0.5f;
};

}  // namespace engine

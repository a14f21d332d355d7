#pragma once
// CapsuleCollider: a capsule around `center` along the object's X, Y or Z axis (`direction`
// 0, 1, 2). `height` runs end to end, caps included; below 2 × radius it is a ball.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  static void Reflect(TypeBuilder<CapsuleCollider>& t);

  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);  // at least 0
  float height() const { return height_; }
  void SetHeight(float h);  // at least 0
  int direction() const { return direction_; }
  static constexpr int kAlongX = 0;
  static constexpr int kAlongY = 1;  // standing
  static constexpr int kAlongZ = 2;  // lying along the forward axis
  void SetDirection(int axis);  // 0 = X, 1 = Y, 2 = Z; other values are clamped into 0..2
  ColliderShape shape() const override;

 private:
  Vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine

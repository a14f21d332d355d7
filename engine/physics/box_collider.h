#pragma once
// BoxCollider: a box of `size` (full edge lengths, metres) around `center` in the object's frame.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  static void Reflect(TypeBuilder<BoxCollider>& t);

  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& s);  // each edge at least 0
  ColliderShape shape() const override;

 private:
  Vec3 center_{0.0f};
  Vec3 size_{1.0f};
};

}  // namespace engine

/*
 * Holds a box's centre and edge lengths; a setter that really changes one calls ShapeChanged, and
 * shape() describes the box from the current values.
 */
#include "engine/physics/box_collider.h"

namespace engine {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  t.base<Collider>()
      .property("center", &BoxCollider::center, &BoxCollider::SetCenter)
      .property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

void BoxCollider::SetCenter(const Vec3& c) {
  if (c == center_) return;
  center_ = c;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& s) {
  // Clamped before the comparison, so repeating a negative size causes no second rebuild.
  const Vec3 clamped = glm::max(s, Vec3(0.0f));
  if (clamped == size_) return;
  size_ = clamped;
  ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center_;
  s.size = size_;
  return s;
}

}  // namespace engine

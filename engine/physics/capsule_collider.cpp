/*
 * Keeps a capsule's dimensions within range and reports real changes through ShapeChanged. Each
 * setter stores the new value before that call, so a shape() read from then on sees it. Scale
 * plays no part here, and a height shorter than the two caps is stored as given.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  t.base<Collider>()
      .property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter)
      .property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
      .property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
      .property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

void CapsuleCollider::SetCenter(const Vec3& c) {
  if (c == center_) return;
  center_ = c;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
  // Clamping first means a negative radius set on a zero one counts as no change.
  r = std::max(r, 0.0f);
  if (r == radius_) return;
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  h = std::max(h, 0.0f);
  if (h == height_) return;
  height_ = h;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // An axis of 5 becomes 2 and -1 becomes 0.
  axis = std::clamp(axis, 0, 2);
  if (axis == direction_) return;
  direction_ = axis;
  ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  s.direction = direction_;
  return s;
}

}  // namespace engine

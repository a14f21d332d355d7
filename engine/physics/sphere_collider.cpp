/*
 * Stores a sphere's centre and radius, reports real changes through ShapeChanged, and describes
 * the sphere on request as a ColliderShape.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

namespace engine {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  t.base<Collider>()
      .property("center", &SphereCollider::center, &SphereCollider::SetCenter)
      .property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

void SphereCollider::SetCenter(const Vec3& c) {
  if (c == center_) return;
  center_ = c;
  ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  // Clamped before comparing, so setting -1 on a sphere of radius 0 counts as no change.
  r = std::max(r, 0.0f);
  if (r == radius_) return;
  radius_ = r;
  ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center_;
  s.radius = radius_;
  return s;
}

}  // namespace engine

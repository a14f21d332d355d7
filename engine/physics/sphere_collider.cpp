#include "engine/physics/sphere_collider.h"

#include <algorithm>

namespace engine {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  t.base<Collider>()
      .property("center", &SphereCollider::center, &SphereCollider::SetCenter)
      .property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

void SphereCollider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  radius_ = std::max(r, 0.0f);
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

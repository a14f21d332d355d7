/*
 * Turns a collider's shape and scale into a Bullet shape plus the scaled sizes, and answers ball
 * and point tests by plain arithmetic on those sizes. BuildShape has to run first, since the tests
 * read the kind and sizes it stores. Points given to the tests are in the shape's own frame, so
 * the caller has to undo the pose and the offset beforehand.
 */
#include "engine/physics/bullet_shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/collision_mesh.h"

namespace engine::physics_detail {

btTransform PoseOf(const engine::Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

BuiltShape BuildShape(const ColliderShape& s, const Vec3& scale, void* userPointer) {
  BuiltShape b;
  b.kind = s.kind;
  b.scale = scale;
  // Sizes take the scale's magnitude while the centre keeps its sign: a scale of -2 on x moves a
  // centre at 1 to -2, yet the extents stay positive.
  const Vec3 a = glm::abs(scale);
  b.offset.setOrigin(ToBt(s.center * scale));
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      // An edge of 2 at scale 3 gives a half extent of 3; a zero edge is raised to 0.0001 so the
      // box keeps some thickness.
      b.halfExtents = ToBt(glm::max(s.size * a * 0.5f, Vec3(1e-4f)));
      auto box = std::make_unique<btBoxShape>(b.halfExtents);
      // The default margin would round off small boxes; keep it well inside the smallest edge.
      box->setMargin(std::min<btScalar>(0.04f, b.halfExtents.minAxis() * 0.25f));
      b.shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere:
      // A sphere can't be stretched, so the largest axis scale sets its radius.
      b.radius = std::max(1e-4f, s.radius * std::max({a.x, a.y, a.z}));
      b.shape = std::make_unique<btSphereShape>(b.radius);
      break;
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(s.direction, 0, 2);
      // The two axes across the capsule: for axis 1 these are 2 and 0.
      const float side = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
      b.axis = axis;
      b.radius = std::max(1e-4f, s.radius * side);
      // Height 2 and radius 0.5 leave a half length of 0.5; height 0.5 would give -0.25 and
      // becomes 0, a ball.
      b.halfLength = std::max(0.0f, s.height * a[axis] * 0.5f - b.radius);
      const btScalar straight = b.halfLength * 2;
      if (axis == 0)
        b.shape = std::make_unique<btCapsuleShapeX>(b.radius, straight);
      else if (axis == 2)
        b.shape = std::make_unique<btCapsuleShapeZ>(b.radius, straight);
      else
        b.shape = std::make_unique<btCapsuleShape>(b.radius, straight);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      // The vertices are scaled one by one below, so the mesh needs no offset.
      b.offset.setOrigin(btVector3(0, 0, 0));
      // The shape stays null here, so callers have to check it before use.
      if (!s.mesh || s.mesh->triangles.empty()) return b;
      // Bullet's mesh shape refers to this triangle data without copying it, so both are kept in
      // the same BuiltShape.
      b.triangles = std::make_unique<btTriangleMesh>(true, false);
      const auto& v = s.mesh->vertices;
      for (const auto& t : s.mesh->triangles)
        b.triangles->addTriangle(ToBt(v[t[0]] * scale), ToBt(v[t[1]] * scale), ToBt(v[t[2]] * scale), false);
      b.shape = std::make_unique<btBvhTriangleMeshShape>(b.triangles.get(), true);
      break;
    }
  }
  if (b.shape) b.shape->setUserPointer(userPointer);
  return b;
}

namespace {
// Distance from a point to the capsule's straight part.
btScalar SegmentDistance(const BuiltShape& s, const btVector3& p) {
  btVector3 q(0, 0, 0);
  q[s.axis] = std::clamp(p[s.axis], -s.halfLength, s.halfLength);
  return (p - q).length();
}
}  // namespace

bool BallTouches(const BuiltShape& s, const btVector3& p, btScalar r) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      // The nearest point of the box to p; when p is inside, q equals p and the distance is 0.
      btVector3 q(std::clamp(p.x(), -s.halfExtents.x(), s.halfExtents.x()),
                  std::clamp(p.y(), -s.halfExtents.y(), s.halfExtents.y()),
                  std::clamp(p.z(), -s.halfExtents.z(), s.halfExtents.z()));
      return (p - q).length2() <= r * r;
    }
    case ColliderShape::Kind::Sphere:
      return p.length() <= s.radius + r;
    case ColliderShape::Kind::Capsule:
      return SegmentDistance(s, p) <= s.radius + r;
    case ColliderShape::Kind::Mesh:
      return false;
  }
  return false;
}

// A point is a ball of no size.
bool ContainsPoint(const BuiltShape& s, const btVector3& p) { return BallTouches(s, p, 0); }

}  // namespace engine::physics_detail

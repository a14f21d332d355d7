#pragma once
// Internal: Bullet shapes built from collider shapes, conversions, and the point and sphere
// tests queries need. Nothing here calls game code.
#include <btBulletCollisionCommon.h>

#include <memory>

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace engine {
class Transform;
}

namespace engine::physics_detail {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
// World pose of a transform, without scale.
btTransform PoseOf(const engine::Transform& t);

// A shape ready for Bullet, with the scaled sizes the point tests use.
struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;  // null when there is nothing to build (no mesh)
  std::unique_ptr<btTriangleMesh> triangles;
  ColliderShape::Kind kind = ColliderShape::Kind::Box;
  btVector3 halfExtents{0, 0, 0};  // box
  btScalar radius = 0;             // sphere, capsule
  btScalar halfLength = 0;         // capsule: half of the straight part
  int axis = 1;                    // capsule
  btTransform offset = btTransform::getIdentity();  // shape frame in the collider object's frame
  Vec3 scale{1.0f};                // lossy scale it was built for
};

// Builds the Bullet shape of `s` at `scale`; `userPointer` is stored on the shape.
BuiltShape BuildShape(const ColliderShape& s, const Vec3& scale, void* userPointer);
// Whether a point in the shape's frame lies inside a box, sphere or capsule (never a mesh).
bool ContainsPoint(const BuiltShape& s, const btVector3& local);
// Whether a ball at `local` (shape frame) of radius r touches a box, sphere or capsule.
bool BallTouches(const BuiltShape& s, const btVector3& local, btScalar r);

}  // namespace engine::physics_detail

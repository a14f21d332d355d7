#pragma once
// Collider: the shape of an object for physics. A collider on an object with a Rigidbody, or
// under one (the nearest among its parents), is part of that body; one without is static.
// A trigger takes no part in collisions but reports what enters, stays in and leaves it.
// Shape changes made at run time take effect on the next physics step.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct CollisionMesh;
namespace physics_detail {
struct ColliderEntry;
}

// What a collider is made of, in its own object's frame before the object's scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 center{0.0f};
  Vec3 size{1.0f};      // box: full edge lengths
  float radius = 0.5f;  // sphere, capsule
  float height = 2.0f;  // capsule: end to end, caps included
  int direction = 1;    // capsule axis: 0 = X, 1 = Y, 2 = Z
  std::shared_ptr<const CollisionMesh> mesh;
};

class Collider : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Collider>& t);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);
  // The body this collider belongs to: the Rigidbody on its object, else the nearest among its
  // parents; null for a static collider.
  Rigidbody* attachedRigidbody() const;
  virtual ColliderShape shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Call after any change of the shape; the physics world rebuilds it before the next step.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  PhysicsWorld* physics_ = nullptr;  // set while registered
};

}  // namespace engine

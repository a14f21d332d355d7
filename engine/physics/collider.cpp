/*
 * Ties a collider's registration in its world's PhysicsWorld to being enabled. The physics_
 * pointer tells whether it is registered: while it is null, changes to the shape or trigger flag
 * stay in the collider and nobody is told.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void Collider::Reflect(TypeBuilder<Collider>& t) {
  t.base<Behaviour>().property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
}

Collider::~Collider() {
  // Reached without OnDisable only when the whole world is torn down.
  if (physics_) physics_->Remove(*this);
}

void Collider::SetIsTrigger(bool value) {
  if (value == isTrigger_) return;
  isTrigger_ = value;
  // The flag is stored first, so the replacement sees the new value.
  if (physics_) physics_->Replace(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() { PhysicsWorld::Of(world()).Add(*this); }

void Collider::OnDisable() {
  if (physics_) physics_->Remove(*this);
}

void Collider::ShapeChanged() {
  if (physics_) physics_->Replace(*this);
}

}  // namespace engine

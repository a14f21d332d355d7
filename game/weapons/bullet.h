#pragma once
// Bullet: a gun's projectile. On its first contact it damages the struck target through the
// damage contract, leaves the target's own hit effect (or else its own impact effect) where it
// struck, pushes a damageable target that has a body of its own, and removes itself. The gun
// that fires it sets `damage` and `force`.
//
// Scene form (on a bullet template with a Rigidbody, "collisionDetectionMode": "Continuous"):
//   {"type": "Bullet", "fields": {"hitImpact": "templates/weapons/bullet_impact.json"}}
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/instantiate.h"
#include "engine/physics/contact_listener.h"
#include "engine/reflect/type_registry.h"

namespace game {

class Bullet : public engine::Behaviour, public engine::ContactListener {
 public:
  static void Reflect(engine::TypeBuilder<Bullet>& t);

  engine::AssetRef<engine::Template> hitImpact;
  int damage = 0;
  float force = 0;

  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  // For tests: whether the bullet has struck something.
  bool struck() const { return hasStruck; }

 private:
  bool hasStruck = false;
  engine::Vec3 flightVelocity{0.0f};  // m/s, as it was before the step that brought the contact
};

}  // namespace game

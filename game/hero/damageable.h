#pragma once
// IDamageable: everything in the city that can be hurt takes damage through this.
#include "engine/core/transform.h"
#include "engine/data/instantiate.h"

namespace game {

class IDamageable {
 public:
  virtual ~IDamageable() = default;
  // The hit effect a bullet places where it strikes this target; none: the bullet's own.
  virtual engine::AssetRef<engine::Template> damageEffect() const = 0;
  virtual void GetDamage(float _amount, engine::Transform* _attacker) = 0;
  // May be zero or negative once the target is dead.
  virtual float GetCurrentHealth() const = 0;
};

}  // namespace game

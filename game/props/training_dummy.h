#pragma once
// TrainingDummy: a practice target for the laser, the fists and the guns. It takes damage
// through the common damage contract, flinches away from the attacker on every hit, falls
// over when its health runs out and, after `standUpAfter` seconds on the ground, gets up again
// with full health.
//
// The object's origin is the dummy's foot: it tilts and falls about that point, so its collider
// (on the same object, where the laser looks for the damage contract) leans and lies with it.
//
// Scene form: {"type": "TrainingDummy", "fields": {"maxHealth": 50, "standUpAfter": 4}}
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/instantiate.h"
#include "engine/reflect/type_registry.h"
#include "game/hero/damageable.h"

namespace game {

class TrainingDummy : public engine::Behaviour, public IDamageable {
 public:
  static void Reflect(engine::TypeBuilder<TrainingDummy>& t);

  float maxHealth = 50;
  float standUpAfter = 4;        // seconds lying down before it gets up again
  float flinchPerDamage = 1.2f;  // degrees of lean per point of damage
  float maxFlinch = 25;          // degrees; a hit never leans it further than this
  float recoverRate = 5;         // 1/s: how fast a lean or a fall eases back upright
  float fallRate = 7;            // 1/s: how fast it goes over once knocked down
  engine::AssetRef<engine::Template> hitEffect;  // what a bullet leaves where it strikes

  // IDamageable
  engine::AssetRef<engine::Template> damageEffect() const override { return hitEffect; }
  void GetDamage(float _amount, engine::Transform* _attacker) override;
  float GetCurrentHealth() const override { return currentHealth; }

  void Start() override;
  void Update() override;

  bool alive() const { return isAlive; }
  bool isKnockedDown() const { return knockedDown; }
  float lean() const { return tilt; }  // degrees from upright
  int hitCount() const { return hits; }

 private:
  float currentHealth = 0;
  bool isAlive = true;
  bool knockedDown = false;
  float downTime = 0;  // seconds on the ground
  float tilt = 0;      // degrees from upright, about `tiltAxis`
  engine::Vec3 tiltAxis{1.0f, 0.0f, 0.0f};  // world axis; leaning away from the last attacker
  engine::Quat upright{1.0f, 0.0f, 0.0f, 0.0f};
  int hits = 0;

  void LeanAwayFrom(engine::Transform* attacker);
  void ApplyPose();
};

}  // namespace game

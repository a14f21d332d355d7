#pragma once
// VehicleHealthManager: the health of a car, bike or police car. Every hit leaves the vehicle
// undriven (the kit's fixtures `driving` false, its traffic agent `EmptyOn`). Below a quarter
// of its health the vehicle catches fire and burns down by itself, 0.1 health per rendered
// frame. At zero it explodes: the explosion effect, a push that throws it up, the blast sound,
// the burnt look, `OnDie`, one kill toward the wanted level, the occupant killed (5000 damage,
// the vehicle as attacker); 30 s later whoever still sits in it is set down and the wreck goes.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/data/instantiate.h"
#include "engine/reflect/event_list.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/hero/damageable.h"

namespace game {

class VehicleHealthManager : public engine::Behaviour, public IDamageable {
 public:
  static void Reflect(engine::TypeBuilder<VehicleHealthManager>& t);

  engine::EventList OnDie;
  engine::AssetRef<engine::Template> hitImpact;

 private:
  bool isAlive = true;
  float health = 0;

 public:
  float maxHealth = 100;
  engine::Ref<engine::GameObject> fireEffect;
  engine::AssetRef<engine::Template> explosionEffect;
  engine::AssetRef<engine::AudioClip> explosionSound;
  std::vector<engine::Ref<engine::MeshRenderer>> bodyParts;
  std::shared_ptr<engine::Material> destroyedMaterial;

  // IDamageable; the attacker is not used.
  engine::AssetRef<engine::Template> damageEffect() const override { return hitImpact; }
  void GetDamage(float _amount, engine::Transform* _attacker) override;
  float GetCurrentHealth() const override { return health; }

  void Awake() override;
  // Burning: 0.1 health a frame while 0 < health < a quarter of maxHealth.
  void Update() override;

  bool alive() const { return isAlive; }
  bool burning() const { return health > 0 && health < kBurnBelow * maxHealth; }

  static constexpr float kBurnBelow = 0.25f;   // of maxHealth
  static constexpr float kBurnPerFrame = 0.1f;
  static constexpr float kOccupantDamage = 5000;
  static constexpr float kWreckLingers = 30;   // seconds from the explosion to removal

  // The explosion's push: a velocity change of `kBlastForce` at the centre, from 0.5 m below
  // the vehicle, out to `kBlastRadius`, taken as if from 3 m lower still (it throws upward).
  static constexpr float kBlastForce = 20;
  static constexpr float kBlastRadius = 7;
  static constexpr float kBlastLift = 3;

 private:
  void Destruction();
  void AddExplosionEffect();
  void PlayDestroySound();
  void ChangeMaterial();
  void KillOccupant();
  engine::Transform* Seat() const;
  // The wreck goes; anyone still seated in it is set down in the world first.
  void RemoveWreck();
};

}  // namespace game

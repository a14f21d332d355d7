#pragma once
// MeleeCombatSystem: hand-to-hand attacks of the hero and of armed agents. It fires the
// animator trigger "meleeAttack" when an attack may start; the punch animations call back
// ApplyDamageToTarget at the moment of impact, which damages everything in a small sphere
// in front of the attacker and plays a hit or a miss sound.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/physics/physics.h"
#include "engine/reflect/type_registry.h"

namespace game {

class MeleeCombatSystem : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<MeleeCombatSystem>& t);

  // The attack wish of this frame ("Fire3" held); only stored.
  void SetMeleeAttackInput(bool _attack);
  // Called by the attack animations' events at the moment of impact.
  void ApplyDamageToTarget(float _damage);

  void Start() override;
  void Update() override;

  // For tests and reports.
  bool mayAttack() const { return canAttack; }
  float comboCounter() const { return counter; }
  engine::AudioSource* blowSource() const { return audioSource.get(); }

 private:
  bool canAttack = false;

 public:
  // The attack wish; the hero's comes through SetMeleeAttackInput, agents set it directly.
  bool attack = false;
  float waitForNextCombo = 0.5f;  // seconds between two attack triggers

 private:
  float counter = 0;  // seconds since the last trigger, up to waitForNextCombo

 public:
  float detectionRadius = 0.5f;
  engine::LayerMask detectableLayers = engine::Physics::kDefaultRaycastLayers;
  std::vector<engine::AssetRef<engine::AudioClip>> hitSounds;
  std::vector<engine::AssetRef<engine::AudioClip>> airWooshSounds;

 private:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::AudioSource> audioSource;

  void PlayBlowSound(bool hit);
};

}  // namespace game

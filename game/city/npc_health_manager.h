#pragma once
// NPCHealthManager: the health of a person in the city (a pedestrian or a police officer). A hit
// turns the person to face the attacker and plays "HitReaction"; at zero health it drops cash,
// frees its place in the population (or among the police), counts as one kill toward the wanted
// level, runs `OnDie` and goes 15 s later. `Die` makes the body a ragdoll and plays a death
// sound; the person's template binds it to `OnDie`, so a kill by any damage drops the body.
// A vehicle faster than 10 m/s running into the person kills it outright.
//
// Whether the person is an officer is its DistanceCleanup's `cop`; the one who counted the
// person in marks it there (`counted`), and only such a person counts down, once.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/data/instantiate.h"
#include "engine/physics/contact_listener.h"
#include "engine/reflect/event_list.h"
#include "engine/reflect/type_registry.h"
#include "game/hero/damageable.h"

namespace game {

class NPCHealthManager : public engine::Behaviour, public IDamageable, public engine::ContactListener {
 public:
  static void Reflect(engine::TypeBuilder<NPCHealthManager>& t);

 private:
  bool isAlive = true;

 public:
  engine::Ref<engine::Transform> root;  // top of the ragdoll's bones
  std::vector<engine::AssetRef<engine::AudioClip>> deathSoundClips;
  engine::AssetRef<engine::Template> hitImpact;
  engine::EventList OnDie;
  engine::EventList OnGetDamage;

 private:
  float health = 0;

 public:
  float maxHealth = 100;
  engine::AssetRef<engine::Template> cashPickup;

 private:
  engine::Ref<engine::Animator> animator;

 public:
  // IDamageable
  engine::AssetRef<engine::Template> damageEffect() const override { return hitImpact; }
  void GetDamage(float _amount, engine::Transform* _attacker) override;
  float GetCurrentHealth() const override { return health; }

  // Turns the person into a ragdoll and plays a death sound; calling it again repeats that.
  void Die();

  void Awake() override;
  // A vehicle moving faster than this (m/s) kills the person it runs into.
  static constexpr float kDeadlyVehicleSpeed = 10;
  void OnCollisionEnter(const engine::Collision& collision) override;

  bool alive() const { return isAlive; }  // the dead neither steer, choose nor fire

 private:
  void DeathStep();
  void DisableRagdoll(bool active);
};

}  // namespace game

/*
 * Holds a person's health and carries out the consequences of losing it. GetDamage turns the
 * person toward the attacker, plays the reaction and, at 0 or below, runs DeathStep, which drops
 * cash, updates the police or population count and the wanted level, and schedules removal. Die is
 * separate and handles only the body: physics, animation, ragdoll and sound. A fast vehicle calls
 * both in turn.
 */
#include "game/city/npc_health_manager.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/ragdoll.h"
#include "engine/physics/rigidbody.h"
#include "game/city/distance_cleanup.h"
#include "game/city/wanted_level_manager.h"
#include "game/hero/third_person_character.h"

namespace game {
using namespace engine;

namespace {
constexpr float kBodyLingers = 15;  // seconds from death to removal
constexpr int kMostCashDropped = 3;
}  // namespace

void NPCHealthManager::Reflect(TypeBuilder<NPCHealthManager>& t) {
  t.base<Behaviour>()
      .field("isAlive", &NPCHealthManager::isAlive)
      .field("root", &NPCHealthManager::root)
      .field("deathSoundClips", &NPCHealthManager::deathSoundClips)
      .field("hitImpact", &NPCHealthManager::hitImpact)
      .field("OnDie", &NPCHealthManager::OnDie)
      .field("OnGetDamage", &NPCHealthManager::OnGetDamage)
      .field("health", &NPCHealthManager::health)
      .field("maxHealth", &NPCHealthManager::maxHealth)
      .field("cashPickup", &NPCHealthManager::cashPickup)
      .method("Die", &NPCHealthManager::Die);
}

void NPCHealthManager::Awake() {
  isAlive = true;
  health = maxHealth;
  animator = GetComponent<Animator>();
}

void NPCHealthManager::GetDamage(float _amount, Transform* _attacker) {
  // The body remains for a while after death; without this check, further hits would drop cash and
  // count as kills again.
  if (!isAlive) return;
  if (health > 0) {
    health -= _amount;
    // Face the attacker, upright; yaw 0 faces +z.
    Vec3 direction(0.0f);
    if (_attacker) {
      Vec3 toward = _attacker->position() - transform()->position();
      float length = math::Magnitude(toward);
      if (length > 0.00001f) direction = toward / length;
    }
    // Only x and z enter the angle, so height differences do not tilt the person. An attacker
    // toward +x gives atan2(1, 0), or 90 degrees; with no attacker, or one at the same spot, the
    // angle is 0.
    float yaw = std::atan2(direction.x, direction.z) * 57.29577951308232f;
    transform()->SetEulerAngles(Vec3(0, yaw, 0));
    OnGetDamage.Invoke();
    if (animator) animator->Play("HitReaction");
  }
  // Tested apart from the block above, so a person whose health is already 0 dies at the next hit
  // without a reaction.
  if (health <= 0) DeathStep();
}

void NPCHealthManager::DeathStep() {
  if (cashPickup) {
    // The upper bound is excluded, hence the + 1: the result is 0, 1, 2 or 3 pickups.
    int count = Random::Range(0, kMostCashDropped + 1);
    Vec3 at = transform()->position();
    for (int i = 0; i < count; ++i) {
      float x = Random::Range(-0.5f, 0.5f);
      float z = Random::Range(-0.5f, 0.5f);
      Instantiate(cashPickup, at + Vec3(x, 0.1f, z), Quat(1, 0, 0, 0));
    }
  }
  // An officer frees a place among the police, anyone else one in the population; only whoever
  // was counted in, and only once.
  if (DistanceCleanup* cleanup = GetComponent<DistanceCleanup>()) cleanup->CountDownPerson();
  // Every death, an officer's or a pedestrian's, is one kill toward the wanted level.
  if (WantedLevelManager* wanted = WantedLevelManager::Instance()) wanted->UpdateWantedLevel();
  // Handlers run while isAlive is still true; it turns false only at the end of this method.
  OnDie.Invoke();
  Destroy(gameObject(), kBodyLingers);
  isAlive = false;
}

// Leaves health, counts and removal alone, so calling it without GetDamage changes the body but
// does not register a death.
void NPCHealthManager::Die() {
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetIsKinematic(true);
  if (Collider* collider = GetComponent<Collider>()) collider->SetIsTrigger(true);
  if (animator) animator->SetEnabled(false);
  if (ThirdPersonCharacter* mover = GetComponent<ThirdPersonCharacter>()) mover->SetEnabled(false);
  DisableRagdoll(true);
  if (!deathSoundClips.empty()) {
    if (AudioSource* source = GetComponent<AudioSource>()) {
      source->clip = deathSoundClips[Random::Range(0, static_cast<int>(deathSoundClips.size()))];
      source->Play();
    }
  }
}

void NPCHealthManager::DisableRagdoll(bool active) {
  if (root) SetRagdollFree(*root, active);
}

void NPCHealthManager::OnCollisionEnter(const Collision& collision) {
  if (!collision.collider || !collision.collider->CompareTag("Vehicle")) return;
  if (!collision.rigidbody || !(math::Magnitude(collision.rigidbody->velocity()) > kDeadlyVehicleSpeed)) return;
  // One more than the health Awake gives, so a full-health person dies at once: 100 becomes -1.
  // The vehicle is passed as the attacker, so the person turns toward it.
  GetDamage(maxHealth + 1, collision.transform.get());
  // Comes second because GetDamage starts the hit reaction, which disabling the animator then cuts
  // short in favour of the ragdoll.
  Die();
}

}  // namespace game

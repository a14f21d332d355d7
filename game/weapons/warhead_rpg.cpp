/*
 * Blows up a rocket as part of its destruction. A contact only asks for the removal; OnDestroy,
 * reached by contact and timeout alike, is the one place that calls Explode.
 */
#include "game/weapons/warhead_rpg.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/hero/damageable.h"

namespace game {
using namespace engine;

namespace {
constexpr float kEffectLinger = 5;  // seconds the effect stays after its particles' duration
// A longer clip is cut off, because its holder is destroyed after this time.
constexpr float kAudioLifetime = 3;  // seconds
}  // namespace

void WarheadRPG::Reflect(TypeBuilder<WarheadRPG>& t) {
  t.base<Behaviour>()
      .field("damage", &WarheadRPG::damage)
      .field("explosionEffect", &WarheadRPG::explosionEffect)
      .field("explosionRadius", &WarheadRPG::explosionRadius)
      .field("explosionForce", &WarheadRPG::explosionForce)
      .field("explosionAudio", &WarheadRPG::explosionAudio)
      .field("frequency", &WarheadRPG::frequency)
      .field("amplitude", &WarheadRPG::amplitude);
}

void WarheadRPG::OnCollisionEnter(const Collision&) {
  // Several contacts may arrive before the object is gone; only the first needs to request
  // removal.
  if (!gameObject()->IsDestroying()) Destroy(gameObject());
}

void WarheadRPG::OnDestroy() {
  Scene* scene = gameObject()->scene();
  if (scene && scene->isUnloading) return;  // the level is going, not the rocket
  Explode();
}

void WarheadRPG::Explode() {
  if (hasExploded) return;
  // Set before the blast, so that nothing it triggers can start a second one.
  hasExploded = true;
  Vec3 centre = transform()->position();

  if (explosionEffect) {
    if (GameObject* effect = Instantiate(explosionEffect)) {
      effect->transform()->SetPosition(centre);
      ParticleSystem* particles = effect->GetComponent<ParticleSystem>();
      // Particles lasting 2 s give 7 s in all; an effect without particles stays 5 s.
      Destroy(effect, (particles ? particles->duration : 0) + kEffectLinger);
    }
  }

  for (Collider* collider : Physics::OverlapSphere(centre, explosionRadius)) {
    if (!collider || collider->IsDestroying()) continue;
    if (Rigidbody* body = collider->attachedRigidbody())
      body->AddExplosionForce(3 * explosionForce, centre, explosionRadius, explosionForce / 5, ForceMode::Impulse);
    if (IDamageable* target = collider->GetComponent<IDamageable>())
      target->GetDamage(static_cast<float>(damage), transform());
  }

  if (explosionAudio) {
    // Placed where the warhead went off, so the blast is heard from there.
    GameObject* holder = world().CreateGameObject("Warhead Audio Source", gameObject()->sceneHandle());
    holder->transform()->SetPosition(centre);
    AudioSource* source = holder->AddComponent<AudioSource>();
    source->spatialBlend = 0.5f;
    source->PlayOneShot(explosionAudio);
    Destroy(holder, kAudioLifetime);
  }
}

}  // namespace game

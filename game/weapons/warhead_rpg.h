#pragma once
// WarheadRPG: a rocket's payload. It explodes whenever it is removed: at its first contact with
// anything, or when the launcher's timed removal comes first. The explosion shows the effect,
// throws every body within `explosionRadius`, damages every damageable collider within it
// through the damage contract (once per collider) and plays the sound where it went off.
// A warhead that goes because its scene is unloaded explodes nothing.
//
// Scene form (on the rocket template, beside its Rigidbody and collider):
//   {"type": "WarheadRPG", "fields": {"explosionEffect": "templates/weapons/explosion.json",
//     "explosionRadius": 5, "explosionForce": 400, "explosionAudio": "sounds/explosion.json"}}
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/data/instantiate.h"
#include "engine/physics/contact_listener.h"
#include "engine/reflect/type_registry.h"

namespace game {

class WarheadRPG : public engine::Behaviour, public engine::ContactListener {
 public:
  static void Reflect(engine::TypeBuilder<WarheadRPG>& t);

  int damage = 0;
  engine::AssetRef<engine::Template> explosionEffect;
  float explosionRadius = 0;
  float explosionForce = 0;
  engine::AssetRef<engine::AudioClip> explosionAudio;
  // Carried for the data; no operation reads them.
  float frequency = 0;
  float amplitude = 0;

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnDestroy() override;

  bool exploded() const { return hasExploded; }

 private:
  bool hasExploded = false;

  void Explode();
};

}  // namespace game

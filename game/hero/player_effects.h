#pragma once
// PlayerEffects: shows the speed-wind particle effect while the hero moves fast: on a grapple
// line, in a glide, or sprinting on the ground.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/fx/particle_system.h"
#include "engine/reflect/type_registry.h"

namespace game {

class PlayerEffects : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<PlayerEffects>& t);

  engine::Ref<engine::ParticleSystem> fastRunWindEffect;

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Animator> animator;
};

}  // namespace game

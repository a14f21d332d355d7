/*
 * Chooses each frame between playing and stopping the wind particles from the animator's state,
 * and leaves them alone while the effect or the animator is missing.
 */
#include "game/hero/player_effects.h"

#include "engine/core/game_object.h"

namespace game {
using namespace engine;

void PlayerEffects::Reflect(TypeBuilder<PlayerEffects>& t) {
  t.base<Behaviour>()
      .field("fastRunWindEffect", &PlayerEffects::fastRunWindEffect)
      .field("animator", &PlayerEffects::animator);
}

void PlayerEffects::Start() { animator = GetComponent<Animator>(); }

void PlayerEffects::Update() {
  ParticleSystem* wind = fastRunWindEffect.get();
  Animator* a = animator.get();
  if (!wind || !a) return;
  // isGliding alone is not enough: the wind waits until layer 0 has reached the Glide state.
  bool fast = a->GetBool("grapple") ||
              (a->GetBool("isGliding") && a->GetCurrentAnimatorStateInfo(0).IsName("Glide")) ||
              (a->GetBool("isSprinting") && a->GetBool("OnGround"));
  if (fast)
    wind->Play();
  else
    wind->Stop();
}

}  // namespace game

/*
 * Turns a held attack wish into spaced animator triggers, and the animation's impact callback into
 * damage and sound. Update decides each frame whether an attack may start; the blow lands later,
 * when ApplyDamageToTarget runs, so the two halves meet only through the animation. Start has to
 * run first, since it finds the animator and builds the audio source for the blow sounds.
 */
#include "game/hero/melee_combat_system.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/hero/damageable.h"

namespace game {
using namespace engine;

void MeleeCombatSystem::Reflect(TypeBuilder<MeleeCombatSystem>& t) {
  t.base<Behaviour>()
      .field("canAttack", &MeleeCombatSystem::canAttack)
      .field("attack", &MeleeCombatSystem::attack)
      .field("waitForNextCombo", &MeleeCombatSystem::waitForNextCombo)
      .field("counter", &MeleeCombatSystem::counter)
      .field("detectionRadius", &MeleeCombatSystem::detectionRadius)
      .field("detectableLayers", &MeleeCombatSystem::detectableLayers)
      .field("hitSounds", &MeleeCombatSystem::hitSounds)
      .field("airWooshSounds", &MeleeCombatSystem::airWooshSounds)
      .method("SetMeleeAttackInput", &MeleeCombatSystem::SetMeleeAttackInput)
      .method("ApplyDamageToTarget", &MeleeCombatSystem::ApplyDamageToTarget);
}

void MeleeCombatSystem::SetMeleeAttackInput(bool _attack) { attack = _attack; }

void MeleeCombatSystem::Start() {
  animator = GetComponent<Animator>();
  GameObject* holder = world().CreateGameObject("Combat AudioSource", gameObject()->sceneHandle());
  holder->transform()->SetParent(transform(), false);
  AudioSource* source = holder->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->loop = false;
  audioSource = source;
}

void MeleeCombatSystem::Update() {
  Animator* a = animator.get();
  // Without an animator this is false, which also guards the SetTrigger call below.
  // ThirdPersonCharacter eases Forward towards 2 in a full sprint and at most 1 otherwise, so the
  // 1.5 limit shuts out sprinting attacks.
  canAttack = a && a->GetBool("OnGround") && !a->GetBool("isHoldingWeapon") && a->GetFloat("Forward") < 1.5f;
  // With a wait of 0.5 and frames of 0.2 s the counter reads 0.2, 0.4, 0.6, and the third frame
  // may trigger.
  if (counter < waitForNextCombo) counter += Time::deltaTime();
  if (canAttack && attack && counter >= waitForNextCombo) {
    counter = 0;
    a->SetTrigger("meleeAttack");
  }
}

void MeleeCombatSystem::ApplyDamageToTarget(float _damage) {
  Transform* self = transform();
  // One unit up and 0.4 ahead: with a radius of 0.5 the sphere reaches from 0.1 behind the
  // attacker to 0.9 in front.
  Vec3 centre = self->position() + self->up() + 0.4f * self->forward();
  // Not filtered by owner: the attacker's own colliders in the sphere take the blow too.
  std::vector<Collider*> colliders = Physics::OverlapSphere(centre, detectionRadius, detectableLayers);
  // Refs, not raw pointers: a blow may remove objects whose colliders are still waiting in this
  // list.
  std::vector<Ref<Collider>> found(colliders.begin(), colliders.end());
  for (const Ref<Collider>& ref : found) {
    Collider* c = ref.get();
    if (!c) continue;  // removed by an earlier blow of this call
    IDamageable* target = c->GetComponent<IDamageable>();
    if (!target) target = c->GetComponentInParent<IDamageable>();
    if (target) target->GetDamage(_damage, self);
    PlayBlowSound(target != nullptr);
  }
  // Colliders without a damageable have already played their miss sound in the loop.
  if (found.empty()) PlayBlowSound(false);
}

void MeleeCombatSystem::PlayBlowSound(bool hit) {
  AudioSource* source = audioSource.get();
  if (!source) return;
  const auto& list = hit ? hitSounds : airWooshSounds;
  if (!list.empty()) source->clip = list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
  if (source->clip) source->Play();
}

}  // namespace game

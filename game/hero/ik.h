#pragma once
// IK: weights the hero's weapon layers and eases the head look-at in while a weapon is held.
// Layer 1 holds the weapon, layer 2 is the two-handed and reload layer: up while reloading, else
// up for a rifle and down for a pistol, as the weapon manager's `currentGunType` says.
#include "engine/anim/animator.h"
#include "engine/anim/animator_callbacks.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace game {

class IK : public engine::Behaviour, public engine::AnimatorIKHandler {
 public:
  static void Reflect(engine::TypeBuilder<IK>& t);

  float lookWeight = 0;
  engine::Ref<engine::Transform> lookAtTransform;

  void Start() override;
  void Update() override;
  void OnAnimatorIK(int layerIndex) override;

 private:
  engine::Ref<engine::Animator> animator;

 public:
  // The weapon manager beside it (a HeldGunType), taken at start.
  engine::Ref<engine::Behaviour> weaponManager;
};

}  // namespace game

#pragma once
// IK: weights the hero's weapon layers and eases the head look-at in while a weapon is held.
// Layer 1 holds the weapon, layer 2 is the two-handed and reload layer.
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
  // The weapon manager (whose gun type picks layer 2's weight) joins when the weapons land.
};

}  // namespace game

/*
 * Drives the animator's weapon layers from the animator's own bool parameters and turns the weapon
 * layer's weight into a smoothed look-at weight. Update computes that weight, and OnAnimatorIK
 * hands it over together with the target's position. Without an animator both do nothing.
 */
#include "game/hero/ik.h"

#include "engine/core/game_object.h"
#include "game/hero/held_gun_type.h"

namespace game {
using namespace engine;

namespace {
constexpr int kWeaponLayer = 1;     // holding a weapon
constexpr int kTwoHandedLayer = 2;  // two-handed hold and reload
constexpr float kLookEase = 0.3f;   // share of the remaining difference per frame
}  // namespace

void IK::Reflect(TypeBuilder<IK>& t) {
  t.base<Behaviour>()
      .field("lookWeight", &IK::lookWeight)
      .field("lookAtTransform", &IK::lookAtTransform)
      .field("animator", &IK::animator)
      .field("weaponManager", &IK::weaponManager);
}

void IK::Start() {
  animator = GetComponent<Animator>();
  // HeldGunType does not derive from Behaviour, so the cast crosses to the object's other base to
  // fit the Ref.
  if (HeldGunType* manager = GetComponent<HeldGunType>()) weaponManager = dynamic_cast<Behaviour*>(manager);
}

void IK::Update() {
  Animator* a = animator.get();
  if (!a) return;
  if (a->GetBool("isHoldingWeapon")) {
    if (a->GetBool("isReloading")) {
      a->SetLayerWeight(kTwoHandedLayer, 1);
    } else if (auto* manager = dynamic_cast<HeldGunType*>(weaponManager.get())) {
      a->SetLayerWeight(kTwoHandedLayer, manager->HoldsRifle() ? 1.0f : 0.0f);
    }
    a->SetLayerWeight(kWeaponLayer, 1);
  } else {
    a->SetLayerWeight(kWeaponLayer, 0);
    a->SetLayerWeight(kTwoHandedLayer, 0);
  }
  // Reads back the weight set just above, so the layers must be set first; reloading sends the
  // look to 0.
  float target = a->GetBool("isReloading") ? 0.0f : a->GetLayerWeight(kWeaponLayer);
  // From 0 towards 1 the weight runs 0.3, 0.51, 0.657.
  lookWeight = lookWeight + (target - lookWeight) * kLookEase;  // per frame, not per second
}

void IK::OnAnimatorIK(int) {
  Animator* a = animator.get();
  Transform* target = lookAtTransform.get();
  if (!a || !target) return;
  a->SetLookAtPosition(target->position());
  a->SetLookAtWeight(lookWeight, lookWeight);
}

}  // namespace game

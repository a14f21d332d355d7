#include "game/hero/ik.h"

#include "engine/core/game_object.h"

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
      .field("animator", &IK::animator);
}

void IK::Start() { animator = GetComponent<Animator>(); }

void IK::Update() {
  Animator* a = animator.get();
  if (!a) return;
  if (a->GetBool("isHoldingWeapon")) {
    // Outside a reload the gun type decides layer 2 (rifle 1, pistol 0); that comes with the
    // weapon manager, so until the weapons land the layer keeps its weight.
    if (a->GetBool("isReloading")) a->SetLayerWeight(kTwoHandedLayer, 1);
    a->SetLayerWeight(kWeaponLayer, 1);
  } else {
    a->SetLayerWeight(kWeaponLayer, 0);
    a->SetLayerWeight(kTwoHandedLayer, 0);
  }
  float target = a->GetBool("isReloading") ? 0.0f : a->GetLayerWeight(kWeaponLayer);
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

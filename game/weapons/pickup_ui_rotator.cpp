/*
 * Adds the same turn to the referenced transform on each update, and does nothing while that
 * reference is empty.
 */
#include "game/weapons/pickup_ui_rotator.h"

namespace game {
using namespace engine;

void PickupUIRotator::Reflect(TypeBuilder<PickupUIRotator>& t) {
  t.base<Behaviour>()
      .field("rotator", &PickupUIRotator::rotator)
      .field("rotationSpeed", &PickupUIRotator::rotationSpeed);
}

void PickupUIRotator::Update() {
  if (Transform* r = rotator.get()) r->Rotate(Vec3(0, rotationSpeed, 0), Space::World);
}

}  // namespace game

#pragma once
// PickupUIRotator: spins a pickup's marker about the world's vertical axis by `rotationSpeed`
// degrees every frame (per frame, not per second, so the spin follows the frame rate).
//
// Scene form: {"type": "PickupUIRotator", "fields": {"rotator": {"ref": "marker"}, "rotationSpeed": 3}}
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace game {

class PickupUIRotator : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<PickupUIRotator>& t);

  engine::Ref<engine::Transform> rotator;
  float rotationSpeed = 0;

  void Update() override;
};

}  // namespace game

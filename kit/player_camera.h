#pragma once
// The on-foot follow camera: keeps its object at the target plus an offset, looking at it.
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace kit {

class PlayerCamera : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<PlayerCamera>& t);

  engine::Ref<engine::Transform> target;
  engine::Vec3 targetOffset{0.0f, 2.0f, -4.0f};  // in the target's yaw frame, metres

  void LateUpdate() override;
};

// Registers the kit's components; called once at start-up.
void RegisterKitTypes();

}  // namespace kit

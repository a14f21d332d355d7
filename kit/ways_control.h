#pragma once
// WaysControl: a junction of the road graph. It has `ways` exits (1 to 4), `way1` .. `way4`,
// each the first node of a road leaving the junction. Traffic that reaches a junction leaves
// by one of them, drawn at random (see AIVehicle).
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace kit {

class WaysControl : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<WaysControl>& t);

  int ways = 1;
  engine::Ref<engine::Transform> way1;
  engine::Ref<engine::Transform> way2;
  engine::Ref<engine::Transform> way3;
  engine::Ref<engine::Transform> way4;

  // Exit k, 1 to 4; empty outside that range or when the exit is absent.
  engine::Ref<engine::Transform> Way(int k) const;
};

}  // namespace kit

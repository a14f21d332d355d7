#pragma once
// NewBehaviourScript: an empty component some props still carry; it does nothing.
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace game {

class NewBehaviourScript : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<NewBehaviourScript>& t) { t.base<engine::Behaviour>(); }
};

}  // namespace game

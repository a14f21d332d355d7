#pragma once
// switchScreen: five seconds of game time after it starts, loads build index 2 at once.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_registry.h"

namespace game {

class switchScreen : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<switchScreen>& t);

  void Start() override;

 private:
  engine::Routine SwitchAfterWait();
};

}  // namespace game

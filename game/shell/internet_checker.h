#pragma once
// internetChecker: shows its alert while the device has no network connection.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"

namespace game {

class internetChecker : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<internetChecker>& t);

  engine::Ref<engine::GameObject> AlertCanvas;

  // Bound to the alert's button: ends the game.
  void Quit();

  void Update() override;
};

}  // namespace game

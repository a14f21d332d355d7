#pragma once
// CityActivator: switches the city's environment on when it is created (the level-mode scene
// keeps the environment switched off in its data).
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace game {

class CityActivator : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<CityActivator>& t);

  engine::Ref<engine::GameObject> Environment;

  void Awake() override;
};

}  // namespace game

#include "game/city/city_types.h"

#include "engine/reflect/type_registry.h"
#include "game/city/wanted_level_manager.h"

namespace game {

void RegisterCityTypes() {
  auto& r = engine::TypeRegistry::Get();
  r.Register<WantedLevelManager>("WantedLevelManager");
}

}  // namespace game

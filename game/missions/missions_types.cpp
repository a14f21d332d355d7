#include "game/missions/missions_types.h"

#include "engine/reflect/type_registry.h"
#include "game/missions/objective_manager.h"

namespace game {

void RegisterMissionsTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  r.Register<ObjectiveManager>("ObjectiveManager");
}

}  // namespace game

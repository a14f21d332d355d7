#include "game/missions/missions_types.h"

#include "engine/reflect/type_registry.h"
#include "game/missions/level.h"
#include "game/missions/level_manager.h"
#include "game/missions/objective_manager.h"

namespace game {

void RegisterMissionsTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  r.Register<ObjectiveManager>("ObjectiveManager");
  r.Register<Level>("Level");
  r.Register<LevelManager>("LevelManager");
}

}  // namespace game

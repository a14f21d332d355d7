/*
 * Enters the missions' components in the shared type registry, each under the string that scene
 * data gives as its "type". The strings are the link to that data, so a class can be renamed in
 * C++ only if its string stays.
 */
#include "game/missions/missions_types.h"

#include "engine/reflect/type_registry.h"
#include "game/missions/city_activator.h"
#include "game/missions/level.h"
#include "game/missions/level_manager.h"
#include "game/missions/my_level.h"
#include "game/missions/my_level_manager.h"
#include "game/missions/objective_manager.h"
#include "game/missions/objective_marker.h"
#include "game/missions/pickup.h"

namespace game {

void RegisterMissionsTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  r.Register<ObjectiveManager>("ObjectiveManager");
  r.Register<Level>("Level");
  r.Register<LevelManager>("LevelManager");
  r.Register<ObjectiveMarker>("ObjectiveMarker");
  r.Register<My_Level>("My_Level");
  r.Register<My_Level_Manager>("My_Level_Manager");
  r.Register<Pickup>("Pickup");
  r.Register<CityActivator>("CityActivator");
}

}  // namespace game

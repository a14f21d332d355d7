/*
 * Enters the city's component types in the engine's type registry, each under a text name.
 */
#include "game/city/city_types.h"

#include "engine/reflect/type_registry.h"
#include "game/city/ai_agent.h"
#include "game/city/ai_character_control.h"
#include "game/city/ai_behaviour.h"
#include "game/city/ai_controller.h"
#include "game/city/distance_cleanup.h"
#include "game/city/npc_health_manager.h"
#include "game/city/police_animation_set.h"
#include "game/city/vehicle_health_manager.h"
#include "game/city/wanted_level_manager.h"

namespace game {

void RegisterCityTypes() {
  // Held by reference, so the entries go into the shared registry.
  auto& r = engine::TypeRegistry::Get();
  // Each string matches its class's spelling, AIContoller included. Renaming a class does not
  // change its string, so decide on the registered name separately.
  r.Register<WantedLevelManager>("WantedLevelManager");
  r.Register<NPCHealthManager>("NPCHealthManager");
  r.Register<VehicleHealthManager>("VehicleHealthManager");
  r.Register<DistanceCleanup>("DistanceCleanup");
  r.Register<AIContoller>("AIContoller");
  r.Register<AIBehaviour>("AIBehaviour");
  r.Register<AIAgent>("AIAgent");
  r.Register<AICharacterControl>("AICharacterControl");
  r.Register<police_animation_set>("police_animation_set");
}

}  // namespace game

#include "game/city/city_types.h"

#include "engine/reflect/type_registry.h"
#include "game/city/ai_controller.h"
#include "game/city/distance_cleanup.h"
#include "game/city/npc_health_manager.h"
#include "game/city/vehicle_health_manager.h"
#include "game/city/wanted_level_manager.h"

namespace game {

void RegisterCityTypes() {
  auto& r = engine::TypeRegistry::Get();
  r.Register<WantedLevelManager>("WantedLevelManager");
  r.Register<NPCHealthManager>("NPCHealthManager");
  r.Register<VehicleHealthManager>("VehicleHealthManager");
  r.Register<DistanceCleanup>("DistanceCleanup");
  r.Register<AIContoller>("AIContoller");
}

}  // namespace game

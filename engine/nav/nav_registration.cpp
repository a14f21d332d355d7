/*
 * Makes the navigation components and their enums known to the type registry under the names that
 * data uses.
 */
#include "engine/nav/nav_registration.h"

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/nav/nav_mesh_modifier_volume.h"
#include "engine/nav/nav_mesh_obstacle.h"

namespace engine {

void RegisterNavTypes() {
  // These strings are matched against data, so renaming one breaks scenes that use it, even if the
  // enum value stays the same.
  RegisterEnum<NavArea>({{"Walkable", NavArea::Walkable}, {"Road", NavArea::Road}});
  auto& r = TypeRegistry::Get();
  RegisterEnum<NavMeshObstacleShape>({{"Capsule", NavMeshObstacleShape::Capsule}, {"Box", NavMeshObstacleShape::Box}});
  r.Register<NavMeshModifier>("NavMeshModifier");
  r.Register<NavMeshModifierVolume>("NavMeshModifierVolume");
  r.Register<NavMeshAgent>("NavMeshAgent");
  r.Register<NavMeshObstacle>("NavMeshObstacle");
}

}  // namespace engine

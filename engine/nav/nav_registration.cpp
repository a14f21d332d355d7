#include "engine/nav/nav_registration.h"

#include "engine/nav/nav_mesh_modifier.h"

namespace engine {

void RegisterNavTypes() {
  RegisterEnum<NavArea>({{"Walkable", NavArea::Walkable}, {"Road", NavArea::Road}});
  auto& r = TypeRegistry::Get();
  r.Register<NavMeshModifier>("NavMeshModifier");
}

}  // namespace engine

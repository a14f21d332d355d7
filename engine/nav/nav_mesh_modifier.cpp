/*
 * Decides which navigation area a piece of geometry belongs to by searching up the hierarchy for a
 * modifier. Enabling a modifier asks NavWorld for a bake at the next frame.
 */
#include "engine/nav/nav_mesh_modifier.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_world.h"

namespace engine {

void NavMeshModifier::Reflect(TypeBuilder<NavMeshModifier>& t) {
  t.field("area", &NavMeshModifier::area).field("ignore", &NavMeshModifier::ignore);
}

void NavMeshModifier::OnEnable() { NavWorld::Of(world()).BakeAtNextFrame(); }

int NavMeshModifier::AreaOf(const GameObject& object) {
  for (const Transform* t = object.transform(); t; t = t->parent()) {
    const auto* m = t->gameObject()->GetComponent<NavMeshModifier>();
    // A disabled modifier is passed over and the search goes on upwards.
    if (!m || !m->enabled()) continue;
    // The first enabled modifier settles it: a Road child under an ignoring parent still gives 1.
    if (m->ignore) return -1;
    return static_cast<int>(m->area);
  }
  return static_cast<int>(NavArea::Walkable);
}

const char* NavMeshModifier::AreaName(int area) {
  switch (area) {
    case static_cast<int>(NavArea::Walkable): return "Walkable";
    case static_cast<int>(NavArea::Road): return "Road";
    default: return "";
  }
}

}  // namespace engine

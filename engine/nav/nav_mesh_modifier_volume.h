#pragma once
// NavMeshModifierVolume: sets the navigation area of the walkable surface inside a box (`center`,
// `size` in the object's frame; the box the mesh sees is its world-aligned bounds), whatever
// geometry lies there. It changes areas only: nothing becomes walkable or blocked. Where
// volumes overlap, the lower area wins, so a crossing volume on a road volume stays walkable.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/reflect/type_registry.h"

namespace engine {

class NavMeshModifierVolume : public Behaviour {
 public:
  static void Reflect(TypeBuilder<NavMeshModifierVolume>& t);

  Vec3 center{0.0f};
  Vec3 size{1.0f};
  NavArea area = NavArea::Walkable;

  // The world-aligned bounds of the box.
  void WorldBounds(Vec3& min, Vec3& max) const;

  void OnEnable() override;  // as a modifier's: the mesh is baked as the next frame starts
};

}  // namespace engine

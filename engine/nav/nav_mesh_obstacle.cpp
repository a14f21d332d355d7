/*
 * Ties an obstacle's lifetime to its registration with NavWorld: enabling adds it, disabling or
 * destroying removes it. The carving and steering settings are only stored here.
 */
#include "engine/nav/nav_mesh_obstacle.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_world.h"

namespace engine {

void NavMeshObstacle::Reflect(TypeBuilder<NavMeshObstacle>& t) {
  t.field("shape", &NavMeshObstacle::shape)
      .field("center", &NavMeshObstacle::center)
      .field("size", &NavMeshObstacle::size)
      .field("radius", &NavMeshObstacle::radius)
      .field("height", &NavMeshObstacle::height)
      .field("carving", &NavMeshObstacle::carving)
      .field("carveMoveThreshold", &NavMeshObstacle::carveMoveThreshold)
      .field("carveTimeToStationary", &NavMeshObstacle::carveTimeToStationary);
}

NavMeshObstacle::~NavMeshObstacle() {
  // nav_ is null for an obstacle that was never enabled, which then has nothing to undo.
  if (nav_) nav_->Remove(*this);
}

void NavMeshObstacle::OnEnable() { NavWorld::Of(world()).Add(*this); }

void NavMeshObstacle::OnDisable() {
  if (nav_) nav_->Remove(*this);
}

}  // namespace engine

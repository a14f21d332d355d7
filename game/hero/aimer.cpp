/*
 * Turns a camera's pose into one physics ray, so that aimers built on it share the same idea of
 * where the view points.
 */
#include "game/hero/aimer.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"

namespace game {
using namespace engine;

bool CastAlongView(const Camera* camera, float range, LayerMask layers, RaycastHit& hit) {
  if (!camera) {
    hit = RaycastHit{};
    return false;
  }
  Transform* view = camera->transform();
  if (Physics::Raycast(view->position(), view->forward(), hit, range, layers)) return true;
  // Clears whatever the failed cast left behind; from the origin facing +z with range 100, the
  // point becomes (0, 0, 100).
  hit = RaycastHit{};
  hit.point = view->position() + view->forward() * range;
  return false;
}

}  // namespace game

/*
 * Casts the main camera's view ray and moves its own object to the resulting point, both on being
 * enabled and on each late update.
 */
#include "game/weapons/camera_aim_point.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/hero/aimer.h"

namespace game {
using namespace engine;

void CameraAimPoint::Reflect(TypeBuilder<CameraAimPoint>& t) {
  t.base<Behaviour>()
      .field("range", &CameraAimPoint::range)
      .field("detectableLayers", &CameraAimPoint::detectableLayers)
      .method("Place", &CameraAimPoint::Place);
}

void CameraAimPoint::OnEnable() { Place(); }

void CameraAimPoint::LateUpdate() { Place(); }

bool CameraAimPoint::CastAim(RaycastHit& hit) const {
  return CastAlongView(Camera::main(), range, detectableLayers, hit);
}

void CameraAimPoint::Place() {
  if (!Camera::main()) return;
  RaycastHit hit;
  CastAim(hit);
  // The cast's result is not looked at: hit.point is used after a miss too.
  transform()->SetPosition(hit.point);
}

}  // namespace game

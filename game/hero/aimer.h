#pragma once
// Aimer: something on the hero that fires along the main camera's view (the grapple line, the
// laser; a gun in hand later). The HUD's crosshair asks the hero's aimers, in component order,
// whether one can fire this frame, and shows the point the first such one would strike.
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"

namespace game {

class Aimer {
 public:
  virtual ~Aimer() = default;
  // Whether a press this frame would fire, by the ability's own rules.
  virtual bool CanFire() const = 0;
  // Casts the very ray a shot would take. True with `hit` when it strikes within reach; false
  // when it does not, with `hit.point` set to the end of reach.
  virtual bool CastAim(engine::RaycastHit& hit) const = 0;
};

// The aim ray every aimer shares: from the camera's position along its forward, `range` long,
// against `layers`. On a miss (or without a camera) `hit.point` is the end of reach.
bool CastAlongView(const engine::Camera* camera, float range, engine::LayerMask layers, engine::RaycastHit& hit);

}  // namespace game

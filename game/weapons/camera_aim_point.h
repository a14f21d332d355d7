#pragma once
// CameraAimPoint: keeps its object on the point the main camera looks at, the first surface on
// `detectableLayers` within `range` along the view, or the end of reach. It is the aim point
// (`aimCorrector`) of the hero's guns, so their shots go where the crosshair shows; it moves
// after the camera each frame, and again when it becomes active with a gun taken in hand.
//
// Scene form (a child of the gun): {"type": "CameraAimPoint", "fields": {"range": 200,
//   "detectableLayers": ["Default", "Vehicle", "NPC"]}}
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/reflect/type_registry.h"

namespace game {

class CameraAimPoint : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<CameraAimPoint>& t);

  float range = 200;  // metres
  engine::LayerMask detectableLayers = engine::Physics::kDefaultRaycastLayers;

  void OnEnable() override;
  void LateUpdate() override;

  // The view ray of the main camera (see Aimer::CastAim).
  bool CastAim(engine::RaycastHit& hit) const;
  // Moves the object onto the aim point now.
  void Place();
};

}  // namespace game

#pragma once
// GrappleSystem: shoots a line at whatever the camera looks at and pulls the hero along it in
// a straight line, a fixed distance per physics step, with physics switched off for the hero.
// A second press, the jump button or arriving within 5 units ends the pull; a pull that ends
// on an "Impact" surface (not by jump) hands the hero over to wall crawling.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/camera.h"
#include "game/hero/aimer.h"
#include "kit/player_camera.h"

namespace game {

class ThirdPersonUserControl;

class GrappleSystem : public engine::Behaviour, public Aimer {
 public:
  static void Reflect(engine::TypeBuilder<GrappleSystem>& t);

  // The fire pulse and the cancel (jump) pulse of this frame; only stored.
  void SetGrappleInput(bool _grapple, bool _cancle);
  // World position of the grapple point's marker (the hero's own position if it is gone).
  engine::Vec3 GetGrapplePoint() const;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // A press fires a new line while not pulling (a press during a pull lets go instead).
  bool CanFire() const override;
  // The grapple ray: from the main camera along its forward, `grappleRange` long.
  bool CastAim(engine::RaycastHit& hit) const override;

  // For tests and reports.
  bool pullEndedByJump() const { return cancledByJump; }
  bool pullNeedsCleanUp() const { return wasGrappling; }
  engine::GameObject* helper() const { return grappleHelper.get(); }

 private:
  bool grapple = false;
  bool cancleGrapple = false;
  bool wasGrappling = false;
  bool cancledByJump = false;
  bool canGrapple = true;

 public:
  bool isGrappling = false;

 private:
  engine::Ref<engine::GameObject> grappleHelper;
  engine::Vec3 originalRotation{0.0f};
  engine::Ref<engine::Transform> grappledTransform;

 public:
  engine::Ref<engine::Transform> ropeStartPoint;
  float grappleMoveSpeed = 1;  // units per physics step
  float grappleRange = 100;
  engine::LayerMask detectableLayers = engine::LayerMask::Everything();
  engine::Vec3 grappleCameraOffset{0.0f, 2.0f, -4.0f};

 private:
  engine::Vec3 originalCameraOffset{0.0f};
  engine::Ref<engine::Camera> camera;
  engine::Ref<kit::PlayerCamera> playerCamScript;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::CapsuleCollider> capCollider;
  engine::Ref<ThirdPersonUserControl> thirdPersonControls;

  void MoveTowards(const engine::Vec3& point, float speed);
  void CancleGrapple();
};

}  // namespace game

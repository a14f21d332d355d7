#pragma once
// GlidingSystem: while the hero is in the air, well above the ground and not on a grapple
// line, movement input makes it glide: it flies forward at a set speed and sinks at a fixed
// rate, lying along its direction of travel. The glide is reported through the animator bool
// "isGliding"; the hero only moves once the animator actually plays the "Glide" state.
// Everything happens on the physics step. Wall crawling switches this component off.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"

namespace game {

class ThirdPersonCharacter;

class GlidingSystem : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<GlidingSystem>& t);

  // The glide wish of this frame (any movement input); only stored.
  void SetGlideInput(bool _isGliding);

  void Start() override;
  void FixedUpdate() override;

  // For tests and reports.
  bool glideWish() const { return isGliding; }
  bool glidePossible() const { return canGlide; }

 private:
  bool isGliding = false;
  bool canGlide = false;

 public:
  float glidingForwardSpeed = 10;    // units per second
  float glidingDownwardForce = 2;    // sinking speed, units per second
  float groundDetectionRange = 5;    // units below the hero that must be free of ground
  engine::LayerMask detectableLayers = engine::Physics::kDefaultRaycastLayers;

 private:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::CapsuleCollider> capCollider;
  engine::Ref<ThirdPersonCharacter> thirdPersonCharacter;
};

}  // namespace game

#include "game/hero/gliding_system.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/hero/third_person_character.h"

namespace game {
using namespace engine;

void GlidingSystem::Reflect(TypeBuilder<GlidingSystem>& t) {
  t.base<Behaviour>()
      .field("isGliding", &GlidingSystem::isGliding)
      .field("canGlide", &GlidingSystem::canGlide)
      .field("glidingForwardSpeed", &GlidingSystem::glidingForwardSpeed)
      .field("glidingDownwardForce", &GlidingSystem::glidingDownwardForce)
      .field("groundDetectionRange", &GlidingSystem::groundDetectionRange)
      .field("detectableLayers", &GlidingSystem::detectableLayers)
      .method("SetGlideInput", &GlidingSystem::SetGlideInput);
}

void GlidingSystem::SetGlideInput(bool _isGliding) { isGliding = _isGliding; }

void GlidingSystem::Start() {
  animator = GetComponent<Animator>();
  rb = GetComponent<Rigidbody>();
  capCollider = GetComponent<CapsuleCollider>();
  thirdPersonCharacter = GetComponent<ThirdPersonCharacter>();
}

void GlidingSystem::FixedUpdate() {
  // Ground below? Measured from half a unit above the feet, so low hops never glide.
  Vec3 origin = transform()->position() + 0.5f * Vec3(0, 1, 0);
  bool groundBelow = Physics::Raycast(origin, Vec3(0, -1, 0), groundDetectionRange, detectableLayers);

  bool onGround = animator && animator->GetBool("OnGround");
  bool grappling = animator && animator->GetBool("grapple");
  canGlide = !onGround && !groundBelow && !grappling;
  if (!canGlide) isGliding = false;

  // The glide moves the hero only once the glide animation actually plays. The transform is
  // read rather than the body, which lags behind moves that game code made since the last step.
  if (canGlide && isGliding && animator && animator->GetCurrentAnimatorStateInfo(0).IsName("Glide") && rb) {
    rb->MovePosition(transform()->position() + transform()->forward() * glidingForwardSpeed * Time::deltaTime());
    Vec3 v = rb->velocity();
    rb->SetVelocity(Vec3(v.x, -glidingDownwardForce, v.z));
  }

  // Lying along the flight while gliding, upright otherwise; gravity eases off in the glide.
  bool gliding = canGlide && isGliding;
  if (capCollider) capCollider->SetDirection(gliding ? CapsuleCollider::kAlongZ : CapsuleCollider::kAlongY);
  if (thirdPersonCharacter) thirdPersonCharacter->m_GravityMultiplier = gliding ? 1.0f : 2.0f;

  if (animator) animator->SetBool("isGliding", isGliding);
}

}  // namespace game

#include "game/hero/third_person_character.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace game {
using namespace engine;

void ThirdPersonCharacter::Reflect(TypeBuilder<ThirdPersonCharacter>& t) {
  t.base<Behaviour>()
      .field("m_MovingTurnSpeed", &ThirdPersonCharacter::m_MovingTurnSpeed)
      .field("m_StationaryTurnSpeed", &ThirdPersonCharacter::m_StationaryTurnSpeed)
      .field("jumpPower", &ThirdPersonCharacter::jumpPower)
      .field("m_JumpPower", &ThirdPersonCharacter::m_JumpPower)
      .field("m_GravityMultiplier", &ThirdPersonCharacter::m_GravityMultiplier)
      .field("m_RunCycleLegOffset", &ThirdPersonCharacter::m_RunCycleLegOffset)
      .field("m_MoveSpeedMultiplier", &ThirdPersonCharacter::m_MoveSpeedMultiplier)
      .field("m_AnimSpeedMultiplier", &ThirdPersonCharacter::m_AnimSpeedMultiplier)
      .field("m_GroundCheckDistance", &ThirdPersonCharacter::m_GroundCheckDistance)
      .field("m_IsGrounded", &ThirdPersonCharacter::m_IsGrounded)
      .field("m_OrigGroundCheckDistance", &ThirdPersonCharacter::m_OrigGroundCheckDistance)
      .field("m_TurnAmount", &ThirdPersonCharacter::m_TurnAmount)
      .field("m_ForwardAmount", &ThirdPersonCharacter::m_ForwardAmount)
      .field("m_GroundNormal", &ThirdPersonCharacter::m_GroundNormal)
      .field("m_CapsuleHeight", &ThirdPersonCharacter::m_CapsuleHeight)
      .field("m_CapsuleCenter", &ThirdPersonCharacter::m_CapsuleCenter)
      .field("m_Crouching", &ThirdPersonCharacter::m_Crouching)
      .field("m_StepInterval", &ThirdPersonCharacter::m_StepInterval)
      .field("footsSoundActive", &ThirdPersonCharacter::footsSoundActive)
      .field("m_FootstepSounds", &ThirdPersonCharacter::m_FootstepSounds)
      .field("m_StepCycle", &ThirdPersonCharacter::m_StepCycle)
      .field("m_NextStep", &ThirdPersonCharacter::m_NextStep)
      .field("m_Jumping", &ThirdPersonCharacter::m_Jumping);
}

void ThirdPersonCharacter::Start() {
  transform()->SetParent(nullptr, true);
  m_AudioSource = GetComponent<AudioSource>();
  m_Animator = GetComponent<Animator>();
  m_Rigidbody = GetComponent<Rigidbody>();
  m_Capsule = GetComponent<CapsuleCollider>();
  if (m_Capsule) {
    m_CapsuleHeight = m_Capsule->height();
    m_CapsuleCenter = m_Capsule->center();
  }
  m_StepCycle = 0;
  m_NextStep = 0;
  // Physics may not tip or spin the body; turning goes through the transform instead.
  if (m_Rigidbody) m_Rigidbody->SetConstraints(RigidbodyConstraints::FreezeRotation);
  // Jumping and falling overwrite m_GroundCheckDistance, so the full probe length is kept here to
  // go back to.
  m_OrigGroundCheckDistance = m_GroundCheckDistance;
}

void ThirdPersonCharacter::Move(Vec3 move, bool crouch, bool jump, bool isSprinting, bool updateRotation,
                                bool isWalking) {
  float length = glm::length(move);
  if (length > 1) move /= length;
  if (length < 1e-5f) move = Vec3(0.0f);
  move = transform()->InverseTransformDirection(move);
  CheckGroundStatus();
  move = math::ProjectOnPlane(move, m_GroundNormal);
  m_TurnAmount = std::atan2(move.x, move.z);

  if (isSprinting) {
    m_ForwardAmount = 2;
    m_JumpPower = jumpPower;
    if (m_IsGrounded && m_Rigidbody) m_Rigidbody->SetVelocity(m_Rigidbody->velocity() + 5.0f * transform()->forward());
  } else {
    m_ForwardAmount = move.z;
    m_JumpPower = 0.8f * jumpPower;
  }

  if (updateRotation) ApplyExtraTurnRotation();

  const bool airborne = !(m_IsGrounded || (m_Animator && m_Animator->GetBool("isCrawling")));
  if (!airborne)
    HandleGroundedMovement(crouch, jump);
  else
    HandleAirborneMovement();
  EndTheFallOnTheGround(airborne);

  ScaleCapsuleForCrouching(crouch);
  PreventStandingInLowHeadroom();
  UpdateAnimator(move, isSprinting, isWalking, updateRotation);
}

void ThirdPersonCharacter::CheckGroundStatus() {
  RaycastHit hit;
  // Starts 0.1 above the position so the ray does not begin in the floor; a probe of 0.3 reaches
  // 0.2 below it.
  Vec3 origin = transform()->position() + Vec3(0, 0.1f, 0);
  // Trigger volumes are not ground to stand on.
  if (Physics::Raycast(origin, Vec3(0, -1, 0), hit, m_GroundCheckDistance, Physics::kDefaultRaycastLayers,
                       QueryTriggerInteraction::Ignore)) {
    m_GroundNormal = hit.normal;
    m_IsGrounded = true;
    if (m_Animator) m_Animator->applyRootMotion = true;
  } else {
    m_IsGrounded = false;
    // An upright normal keeps the last slope from tilting the wish while in the air.
    m_GroundNormal = Vec3(0, 1, 0);
    if (m_Animator) m_Animator->applyRootMotion = false;
  }
}

void ThirdPersonCharacter::ApplyExtraTurnRotation() {
  // With speeds of 180 and 360, a forward amount of 0.5 gives 270. m_TurnAmount then scales it, so
  // the turn slows as the character lines up with the wish.
  float turnSpeed = math::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
  transform()->Rotate(Vec3(0, m_TurnAmount * turnSpeed * Time::deltaTime(), 0));
}

void ThirdPersonCharacter::HandleGroundedMovement(bool crouch, bool jump) {
  // Asking for the Grounded state keeps a held jump from firing again while another animation
  // still plays on layer 0.
  if (jump && !crouch && m_Animator && m_Animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded")) {
    if (m_Rigidbody) {
      Vec3 v = m_Rigidbody->velocity();
      // The vertical speed is replaced, not added to, so earlier up or down motion does not change
      // the take-off.
      m_Rigidbody->SetVelocity(Vec3(v.x, m_JumpPower, v.z) + transform()->forward() * m_ForwardAmount);
    }
    m_IsGrounded = false;
    m_Animator->applyRootMotion = false;
    // From 0.1 above the position, a probe of 0.1 ends right at it, so the next CheckGroundStatus
    // does not find the floor just left behind.
    m_GroundCheckDistance = 0.1f;
  }
}

void ThirdPersonCharacter::HandleAirborneMovement() {
  if (!m_Rigidbody) return;
  // The multiplier is a gravity factor: the extra pull is an acceleration, the same for a light
  // or a heavy character, so a factor of 2 falls twice as fast whatever the body's mass.
  Vec3 gravity = Physics::gravity();
  // The body already falls with one gravity, so only the rest is added: at -9.81 and a factor of
  // 2, another -9.81.
  m_Rigidbody->AddForce(gravity * m_GravityMultiplier - gravity, ForceMode::Acceleration);
  // The short probe is for the way up after a take-off. A body that has come to rest after a
  // hard landing keeps a trace of upward speed from the contact solver; counting that as rising
  // would keep the probe too short to ever find the ground again.
  constexpr float kRisingSpeed = 0.01f;  // m/s
  m_GroundCheckDistance = m_Rigidbody->velocity().y > kRisingSpeed ? 0.01f : m_OrigGroundCheckDistance;
}

// A fall covers up to a quarter of a metre per physics step. Left alone, the step that reaches
// the ground ends with the feet that far into it (the probe already reports the ground a step
// before), and the contact then pushes the body back out over the next frames. Where the ground
// lies closer than this step's fall, the fall is shortened so that the step ends with the feet
// on it. `extraGravity`: the airborne pull of the multiplier is added in this step.
void ThirdPersonCharacter::EndTheFallOnTheGround(bool extraGravity) {
  if (!m_Capsule || !m_Rigidbody || m_Rigidbody->isKinematic()) return;
  const float dt = Time::fixedDeltaTime();
  const float factor = (m_Rigidbody->useGravity() ? 1.0f : 0.0f) + (extraGravity ? m_GravityMultiplier - 1 : 0.0f);
  const float g = Physics::gravity().y * factor;
  Vec3 v = m_Rigidbody->velocity();
  const float fall = -(v.y + g * dt) * dt;  // the step adds this step's pull first, then moves
  if (!(fall > 0)) return;
  // The capsule's two end balls, whichever way it lies (upright, or along the flight while
  // gliding); the lower one meets the ground first.
  const float radius = m_Capsule->radius();
  const float half = std::max(m_Capsule->height() / 2 - radius, 0.0f);
  Vec3 axis(0.0f);
  axis[std::clamp(m_Capsule->direction(), 0, 2)] = half;
  const Quat rotation = transform()->rotation();
  const Vec3 centre = m_Rigidbody->position() + rotation * m_Capsule->center();
  float free = fall;
  bool blocked = false;
  for (const Vec3& end : {centre + rotation * axis, centre - rotation * axis}) {
    RaycastHit hit;
    if (Physics::SphereCast(end, radius, Vec3(0, -1, 0), hit, free, Physics::kDefaultRaycastLayers,
                            QueryTriggerInteraction::Ignore) &&
        hit.rigidbody.get() != m_Rigidbody.get()) {
      free = hit.distance;
      blocked = true;
    }
  }
  if (!blocked) return;
  v.y = -free / dt - g * dt;
  m_Rigidbody->SetVelocity(v);
}

bool ThirdPersonCharacter::HeadroomBlocked() const {
  if (!m_Capsule || !m_Rigidbody) return false;
  float r = m_Capsule->radius() * k_Half;
  Vec3 origin = m_Rigidbody->position() + Vec3(0, 1, 0) * r;
  // Every layer counts, but not the character itself: a capsule laid flat (gliding) lies across
  // the way up. The ball steps past its own capsule, which it then starts inside and passes.
  const Vec3 up(0, 1, 0);
  // Measured with the standing height from Start, not the halved one, since the question is
  // whether the full capsule fits.
  float left = m_CapsuleHeight - r;
  // A hit on the own body is stepped over with 0.01 to spare and the remaining way shrinks by the
  // same step. If the four tries run out, the way counts as free.
  for (int tries = 0; tries < 4 && left > 0; ++tries) {
    RaycastHit hit;
    if (!Physics::SphereCast(origin, r, up, hit, left, LayerMask::Everything(), QueryTriggerInteraction::Ignore))
      return false;
    if (hit.rigidbody.get() != m_Rigidbody.get()) return true;
    const float step = hit.distance + 0.01f;
    origin += up * step;
    left -= step;
  }
  return false;
}

void ThirdPersonCharacter::ScaleCapsuleForCrouching(bool crouch) {
  if (!m_Capsule) return;
  if (m_IsGrounded && crouch) {
    // Without this return a held crouch would halve the capsule on every call: 1.8, 0.9, 0.45.
    if (m_Crouching) return;
    m_Capsule->SetHeight(m_Capsule->height() / 2);
    m_Capsule->SetCenter(m_Capsule->center() / 2.0f);
    m_Crouching = true;
  } else if (m_Crouching) {
    if (HeadroomBlocked()) return;  // stays crouched
    m_Capsule->SetHeight(m_CapsuleHeight);
    m_Capsule->SetCenter(m_CapsuleCenter);
    m_Crouching = false;
  }
}

void ThirdPersonCharacter::PreventStandingInLowHeadroom() {
  if (!m_Crouching && HeadroomBlocked()) m_Crouching = true;
}

void ThirdPersonCharacter::UpdateAnimator(const Vec3& move, bool isSprinting, bool isWalking, bool updateRotation) {
  Animator* a = m_Animator.get();
  if (!a) return;
  float dt = Time::deltaTime();
  // The 0.1 is a damping time, so the blend eases instead of jumping. Walking halves the amount: 1
  // becomes 0.5.
  a->SetFloat("Forward", isWalking ? m_ForwardAmount / 2 : m_ForwardAmount, 0.1f, dt);
  if (updateRotation) a->SetFloat("Turn", m_TurnAmount, 0.1f, dt);
  a->SetBool("Crouch", m_Crouching);
  a->SetBool("OnGround", m_IsGrounded);
  a->SetBool("isSprinting", isSprinting);
  if (!m_IsGrounded) {
    a->SetFloat("Jump", m_Rigidbody ? m_Rigidbody->velocity().y : 0.0f);
    a->SetInteger("flip", Random::Range(0, 4));
  }
  // Repeat keeps the fraction of the cycle: a time of 3.7 with an offset of 0.2 gives 0.9. The
  // part of the cycle picks the sign of JumpLeg.
  float runCycle = math::Repeat(a->GetCurrentAnimatorStateInfo(0).normalizedTime + m_RunCycleLegOffset, 1);
  float jumpLeg = (runCycle < k_Half ? 1.0f : -1.0f) * m_ForwardAmount;
  if (m_IsGrounded) a->SetFloat("JumpLeg", jumpLeg);
  if (!m_Crouching) ProgressStepCycle(glm::length(move));
  a->speed = m_IsGrounded && glm::length(move) > 0 ? m_AnimSpeedMultiplier : 1.0f;
}

void ThirdPersonCharacter::ProgressStepCycle(float speed) {
  // Counts wish length times time, not distance: at length 1 and an interval of 0.5, a step sounds
  // about every half second. Each call counts as one fixed step, and a body at rest adds nothing.
  if (m_Rigidbody && math::SqrMagnitude(m_Rigidbody->velocity()) > 0) m_StepCycle += speed * Time::fixedDeltaTime();
  if (!(m_StepCycle > m_NextStep)) return;
  m_NextStep = m_StepCycle + m_StepInterval;
  if (footsSoundActive) PlayFootStepAudio();
}

void ThirdPersonCharacter::PlayFootStepAudio() {
  if (!m_IsGrounded || !m_AudioSource || m_FootstepSounds.empty()) return;
  // Never the same clip twice in a row: pick among the others, then move it to the front.
  // With a single clip there is no other to pick; it plays every step.
  size_t n = m_FootstepSounds.size() > 1 ? static_cast<size_t>(Random::Range(1, static_cast<int>(m_FootstepSounds.size()))) : 0;
  m_AudioSource->PlayOneShot(m_FootstepSounds[n]);
  std::swap(m_FootstepSounds[n], m_FootstepSounds[0]);
}

void ThirdPersonCharacter::OnAnimatorMove() {
  float dt = Time::deltaTime();
  if (!m_IsGrounded || dt <= 0 || !m_Animator || !m_Rigidbody) return;
  // Root motion is a distance per frame; 0.05 in 0.02 s becomes a velocity of 2.5. The check above
  // keeps dt from being 0 here.
  Vec3 v = m_Animator->deltaPosition() * m_MoveSpeedMultiplier / dt;
  // The vertical speed stays with physics, so the animation does not override gravity.
  v.y = m_Rigidbody->velocity().y;
  m_Rigidbody->SetVelocity(v);
}

}  // namespace game

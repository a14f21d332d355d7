#pragma once
// ThirdPersonCharacter: walks, runs, sprints, turns, crouches and jumps a human character.
// It moves a physics body under animator root motion and drives the locomotion parameters.
// Fed once per physics step by the hero's input driver or an agent's steering.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_callbacks.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"

namespace game {

class ThirdPersonCharacter : public engine::Behaviour, public engine::AnimatorMoveHandler {
 public:
  static void Reflect(engine::TypeBuilder<ThirdPersonCharacter>& t);

  float m_MovingTurnSpeed = 360;
  float m_StationaryTurnSpeed = 180;
  float jumpPower = 15;
  float m_JumpPower = 12;
  float m_GravityMultiplier = 2;
  float m_RunCycleLegOffset = 0.2f;
  float m_MoveSpeedMultiplier = 1;
  float m_AnimSpeedMultiplier = 1;
  float m_GroundCheckDistance = 0.1f;
  engine::Ref<engine::Rigidbody> m_Rigidbody;
  engine::Ref<engine::Animator> m_Animator;
  bool m_IsGrounded = false;
  float m_OrigGroundCheckDistance = 0;
  static constexpr float k_Half = 0.5f;
  float m_TurnAmount = 0;
  float m_ForwardAmount = 0;
  engine::Vec3 m_GroundNormal{0, 1, 0};
  float m_CapsuleHeight = 0;
  engine::Vec3 m_CapsuleCenter{0.0f};
  engine::Ref<engine::CapsuleCollider> m_Capsule;
  bool m_Crouching = false;
  float m_StepInterval = 0.4f;
  bool footsSoundActive = false;
  std::vector<engine::AssetRef<engine::AudioClip>> m_FootstepSounds;
  float m_StepCycle = 0;
  float m_NextStep = 0;
  bool m_Jumping = false;
  engine::Ref<engine::AudioSource> m_AudioSource;

  // One movement request in world space; called once per physics step.
  void Move(engine::Vec3 move, bool crouch, bool jump, bool isSprinting, bool updateRotation, bool isWalking);
  void OnAnimatorMove() override;
  void Start() override;

 private:
  void CheckGroundStatus();
  void ApplyExtraTurnRotation();
  void HandleGroundedMovement(bool crouch, bool jump);
  void HandleAirborneMovement();
  void EndTheFallOnTheGround(bool extraGravity);
  void ScaleCapsuleForCrouching(bool crouch);
  void PreventStandingInLowHeadroom();
  bool HeadroomBlocked() const;
  void UpdateAnimator(const engine::Vec3& move, bool isSprinting, bool isWalking, bool updateRotation);
  void ProgressStepCycle(float speed);
  void PlayFootStepAudio();
};

}  // namespace game

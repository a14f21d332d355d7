#pragma once
// Interfaces a component implements to take part in its object's Animator update.
//
//   class ThirdPersonCharacter : public Behaviour, public AnimatorMoveHandler { ... };
namespace engine {

// Root motion: once a component of the animator's object implements this (enabled or not),
// the animator no longer moves the transform itself; enabled ones are called after the
// state machines with Animator::deltaPosition()/deltaRotation() of this update.
class AnimatorMoveHandler {
 public:
  virtual ~AnimatorMoveHandler() = default;
  virtual void OnAnimatorMove() = 0;
};

// The inverse-kinematics pass: called after the pose is written, once for every layer
// whose controller entry has "ikPass" (the base layer by default). Look-at goals set here
// (Animator::SetLookAtPosition, SetLookAtWeight) apply to this update.
class AnimatorIKHandler {
 public:
  virtual ~AnimatorIKHandler() = default;
  virtual void OnAnimatorIK(int layerIndex) = 0;
};

}  // namespace engine

#pragma once
// Movement: flies the helicopter. Every frame it spins the rotor (Rotator) towards
// fanRotationSpeed while the engine runs and down while it does not; once the rotor turns
// faster than fanRotationSpeed × moveOnPercentage the helicopter flies: level, gravity off,
// moved by the inputs with critically damped smoothing (climb, sideways, forward, in that
// order), the visible body (bodyTransform) tilted with the stick and the whole turned about
// the vertical; with no input it hovers in place. Below that rotor speed it is an ordinary
// falling rigid body. The rotor sound's pitch follows (HeliAudioManager).
//
// Scene form: {"type": "Movement", "fields": {"movementSpeed": 12, "movementSmoothness": 0.8,
//   "movementAngle": 30, "yRotationSpeed": 10, "moveOnPercentage": 0.6, "upDownSpeed": 6,
//   "upDownSmoothness": 0.6, "fanRotationSpeed": 30, "bodyTransform": {"ref": "heliBody"}}}
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"
#include "game/vehicles/heli_audio_manager.h"
#include "game/vehicles/rotator.h"

namespace game {

class Movement : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<Movement>& t);

  void SetInputs(float _vertical, float _horizontal, float _upDown, bool _engineEnabled, float _rotate);

  float movementSpeed = 12;
  float movementSmoothness = 0.8f;  // seconds
  float movementAngle = 30;         // degrees
  float yRotationSpeed = 10;
  float moveOnPercentage = 0.6f;
  float upDownSpeed = 6;
  float upDownSmoothness = 0.6f;  // seconds
  float fanRotationSpeed = 30;
  engine::Ref<engine::Transform> bodyTransform;

  void Awake() override;
  void Update() override;

  // Rotor fast enough to fly.
  bool isFlying() const;
  float climbSpeed() const { return yVelocity; }
  float forwardSpeed() const { return zVel; }
  float sidewaysSpeed() const { return xVel; }
  float turnValue() const { return yAngle; }
  float rotateInput() const { return rotate; }

 private:
  float vertical = 0, horizontal = 0, upDown = 0, rotate = 0;
  bool engineEnabled = false;
  float verticalVel = 0, zVel = 0, horizontalVel = 0, xVel = 0, yAngleVelocity = 0, yAngle = 0,
        xAngleVelocity = 0, xAngle = 0, zAngleVelocity = 0, zAngle = 0;
  float upDownVel = 0, yVelocity = 0;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<Rotator> rotator;
  engine::Ref<HeliAudioManager> audioManager;
};

}  // namespace game

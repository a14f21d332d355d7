/*
 * SetInputs stores the pilot's values and Update turns them into motion, with the rotor speed
 * deciding between powered flight and plain physics. Each motion keeps a smoothed value and a
 * smoothing velocity of its own, both carried from frame to frame. The root object takes the
 * position and heading, while the tilt goes to bodyTransform alone. The audio manager is optional,
 * but without a Rigidbody and a Rotator Update does nothing.
 */
#include "game/vehicles/movement.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/core/time.h"

namespace game {
using namespace engine;

void Movement::Reflect(TypeBuilder<Movement>& t) {
  t.base<Behaviour>()
      .field("vertical", &Movement::vertical)
      .field("horizontal", &Movement::horizontal)
      .field("upDown", &Movement::upDown)
      .field("rotate", &Movement::rotate)
      .field("engineEnabled", &Movement::engineEnabled)
      .field("movementSpeed", &Movement::movementSpeed)
      .field("movementSmoothness", &Movement::movementSmoothness)
      .field("movementAngle", &Movement::movementAngle)
      .field("yRotationSpeed", &Movement::yRotationSpeed)
      .field("moveOnPercentage", &Movement::moveOnPercentage)
      .field("verticalVel", &Movement::verticalVel)
      .field("zVel", &Movement::zVel)
      .field("horizontalVel", &Movement::horizontalVel)
      .field("xVel", &Movement::xVel)
      .field("yAngleVelocity", &Movement::yAngleVelocity)
      .field("yAngle", &Movement::yAngle)
      .field("xAngleVelocity", &Movement::xAngleVelocity)
      .field("xAngle", &Movement::xAngle)
      .field("zAngleVelocity", &Movement::zAngleVelocity)
      .field("zAngle", &Movement::zAngle)
      .field("upDownSpeed", &Movement::upDownSpeed)
      .field("upDownSmoothness", &Movement::upDownSmoothness)
      .field("upDownVel", &Movement::upDownVel)
      .field("yVelocity", &Movement::yVelocity)
      .field("fanRotationSpeed", &Movement::fanRotationSpeed)
      .field("bodyTransform", &Movement::bodyTransform)
      .field("rb", &Movement::rb)
      .field("rotator", &Movement::rotator)
      .field("audioManager", &Movement::audioManager);
}

// Only the turn is limited here. A horizontal input of 2 passes through and doubles the targets:
// 24 for the sideways speed and 60 degrees for the tilt at the defaults.
void Movement::SetInputs(float _vertical, float _horizontal, float _upDown, bool _engineEnabled, float _rotate) {
  vertical = _vertical;
  horizontal = _horizontal;
  upDown = _upDown;
  engineEnabled = _engineEnabled;
  rotate = std::clamp(_rotate, -1.0f, 1.0f);
}

void Movement::Awake() {
  audioManager = GetComponent<HeliAudioManager>();
  rotator = GetComponent<Rotator>();
  rb = GetComponent<Rigidbody>();
}

// The same strict test as in Update, so keep the two alike. At the defaults the threshold is 30 ×
// 0.6 = 18; after the engine is cut, a rotor at 30 loses 0.2 per call and keeps the helicopter
// flying for about 60 more frames.
bool Movement::isFlying() const {
  return rotator && rotator->currentRotationSpeed > fanRotationSpeed * moveOnPercentage;
}

void Movement::Update() {
  if (!rb || !rotator) return;
  const float dt = Time::deltaTime();
  const Vec3 up(0, 1, 0);
  rotator->Rotate(engineEnabled, fanRotationSpeed);
  // The turn input is left out, so turning on the spot counts as hovering for both the velocity
  // reset and the sound.
  bool isMoving = vertical != 0 || horizontal != 0 || upDown != 0;
  if (rotator->currentRotationSpeed > fanRotationSpeed * moveOnPercentage) {
    Transform* t = transform();
    t->SetEulerAngles({0, t->eulerAngles().y, 0});
    rb->SetUseGravity(false);

    yVelocity = math::SmoothDamp(yVelocity, upDownSpeed * upDown, upDownVel, upDownSmoothness, dt);
    rb->MovePosition(rb->position() + up * yVelocity * dt);

    xVel = math::SmoothDamp(xVel, movementSpeed * horizontal, horizontalVel, movementSmoothness, dt);
    rb->MovePosition(rb->position() + t->right() * xVel * dt);
    zAngle = math::SmoothDamp(zAngle, movementAngle * horizontal, zAngleVelocity, movementSmoothness, dt);
    if (bodyTransform) {
      Vec3 e = bodyTransform->localEulerAngles();
      // This step replaces z and keeps x, and the forward step below replaces x and keeps z, so
      // the two tilts combine without overwriting each other.
      bodyTransform->SetLocalEulerAngles({e.x, 0, -zAngle});
    }

    zVel = math::SmoothDamp(zVel, movementSpeed * vertical, verticalVel, movementSmoothness, dt);
    rb->MovePosition(rb->position() + t->forward() * zVel * dt);
    xAngle = math::SmoothDamp(xAngle, movementAngle * vertical, xAngleVelocity, movementSmoothness, dt);
    if (bodyTransform) {
      Vec3 e = bodyTransform->localEulerAngles();
      bodyTransform->SetLocalEulerAngles({xAngle, 0, e.z});
    }

    yAngle = math::SmoothDamp(yAngle, rotate * yRotationSpeed, yAngleVelocity, movementSmoothness, dt);
    rb->SetAngularVelocity(up * yAngle * dt);

    rb->SetConstraints(RigidbodyConstraints(int(RigidbodyConstraints::FreezeRotationX) |
                                            int(RigidbodyConstraints::FreezeRotationZ)));
    // Clears what physics has added, such as a push from a contact. The smoothed speeds above are
    // separate and still ease out through MovePosition.
    if (!isMoving) rb->SetVelocity(Vec3(0.0f));
  } else {
    // Undoes the flight settings so the body can tumble and fall. The smoothed speeds keep their
    // values, and a later take-off continues from them.
    rb->SetConstraints(RigidbodyConstraints::None);
    rb->SetUseGravity(true);
  }
  if (audioManager) audioManager->SetPitch(engineEnabled, isMoving);
}

}  // namespace game

/*
 * Rotate both changes the rotor speed and turns the fans, so it must run once per frame: from
 * Update when isTimeLine is set, otherwise from the owner, as Movement does.
 */
#include "game/vehicles/rotator.h"

#include "engine/core/time.h"

namespace game {
using namespace engine;

void FanSettings::Reflect(TypeBuilder<FanSettings>& t) {
  t.field("fan", &FanSettings::fan).field("rotationDirection", &FanSettings::rotationDirection);
}

void Rotator::Reflect(TypeBuilder<Rotator>& t) {
  t.base<Behaviour>()
      .field("fans", &Rotator::fans)
      .field("currentRotationSpeed", &Rotator::currentRotationSpeed)
      .field("isTimeLine", &Rotator::isTimeLine);
}

void Rotator::Awake() { currentRotationSpeed = 0; }

void Rotator::Update() {
  if (isTimeLine) Rotate(true, kTimeLineSpeed);
}

// Lowering speed while value is true does not slow a faster rotor. At a rotor speed of 30 a fan
// turns 300 degrees per second.
void Rotator::Rotate(bool value, float speed) {
  // One step per call (per frame), not per second.
  if (value && currentRotationSpeed < speed) currentRotationSpeed += kStep;
  if (!value && currentRotationSpeed > 0) currentRotationSpeed -= kStep;
  float degrees = currentRotationSpeed * 10 * Time::deltaTime();
  for (const FanSettings& f : fans)
    if (f.fan) f.fan->Rotate(f.rotationDirection * degrees, Space::Self);
}

}  // namespace game

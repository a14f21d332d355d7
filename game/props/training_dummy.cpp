#include "game/props/training_dummy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace game {
using namespace engine;

namespace {
constexpr float kLyingDown = 90;  // degrees from upright

// Eases `value` towards `target` at `rate` per second, independent of the frame rate.
float Ease(float value, float target, float rate, float dt) {
  return value + (target - value) * (1.0f - std::exp(-rate * dt));
}
}  // namespace

void TrainingDummy::Reflect(TypeBuilder<TrainingDummy>& t) {
  t.base<Behaviour>()
      .field("maxHealth", &TrainingDummy::maxHealth)
      .field("standUpAfter", &TrainingDummy::standUpAfter)
      .field("flinchPerDamage", &TrainingDummy::flinchPerDamage)
      .field("maxFlinch", &TrainingDummy::maxFlinch)
      .field("recoverRate", &TrainingDummy::recoverRate)
      .field("fallRate", &TrainingDummy::fallRate)
      .field("hitEffect", &TrainingDummy::hitEffect)
      .field("currentHealth", &TrainingDummy::currentHealth)
      .field("isAlive", &TrainingDummy::isAlive)
      .field("knockedDown", &TrainingDummy::knockedDown)
      .field("downTime", &TrainingDummy::downTime)
      .field("tilt", &TrainingDummy::tilt)
      .field("hits", &TrainingDummy::hits);
}

void TrainingDummy::Start() {
  upright = transform()->rotation();
  currentHealth = maxHealth;
  isAlive = true;
}

void TrainingDummy::GetDamage(float _amount, Transform* _attacker) {
  if (!isAlive) return;
  if (currentHealth > 0) currentHealth -= _amount;
  ++hits;
  LeanAwayFrom(_attacker);
  if (currentHealth <= 0) {
    isAlive = false;
    knockedDown = true;
    downTime = 0;
  } else {
    tilt = std::min(tilt + std::max(_amount, 0.0f) * flinchPerDamage, std::max(maxFlinch, 0.0f));
  }
  ApplyPose();
}

void TrainingDummy::LeanAwayFrom(Transform* attacker) {
  if (!attacker) return;
  Vec3 away = transform()->position() - attacker->position();
  away.y = 0;
  float length = math::Magnitude(away);
  if (length < 1e-4f) return;  // struck from straight above or below: keep the last lean
  // Turning up towards `away` about this axis tips the top away from the attacker.
  tiltAxis = glm::cross(Vec3(0, 1, 0), away / length);
}

void TrainingDummy::Update() {
  float dt = Time::deltaTime();
  if (knockedDown) {
    tilt = Ease(tilt, kLyingDown, fallRate, dt);
    downTime += dt;
    if (downTime >= standUpAfter) {
      // Up again, good as new; it rises over the next frames.
      knockedDown = false;
      isAlive = true;
      currentHealth = maxHealth;
      downTime = 0;
    }
  } else {
    tilt = Ease(tilt, 0, recoverRate, dt);
    if (tilt < 0.01f) tilt = 0;
  }
  ApplyPose();
}

void TrainingDummy::ApplyPose() {
  Quat lean = math::AngleAxis(tilt, tiltAxis);
  transform()->SetRotation(lean * upright);
}

}  // namespace game

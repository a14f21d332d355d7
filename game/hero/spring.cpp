/*
 * Pulls value towards target in proportion to the gap, slowed by damper times velocity.
 */
#include "game/hero/spring.h"

namespace game {

void Spring::Update(float deltaTime) {
  float force = strength * (target - value);
  velocity += (force - velocity * damper) * deltaTime;
  value += velocity * deltaTime;
}

void Spring::Reset() {
  velocity = 0;
  value = 0;
}

}  // namespace game

/*
 * Produces pseudo-random numbers from 128 bits of state and shapes them into ranges, points and
 * rotations. Seed fills the state, NextU32 advances it, and the other draws are built on NextU32.
 * The Random functions share the current world's generator, so a world must exist.
 */
#include "engine/core/random.h"

#include "engine/core/world.h"

namespace engine {

static uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void RandomGenerator::Seed(uint64_t seed) {
  uint64_t x = seed;
  // Both words come from SplitMix because a xorshift state of all zeros would stay zero.
  state_[0] = SplitMix(x);
  state_[1] = SplitMix(x);
}

uint32_t RandomGenerator::NextU32() {
  // xorshift128+
  uint64_t s1 = state_[0];
  const uint64_t s0 = state_[1];
  state_[0] = s0;
  s1 ^= s1 << 23;
  state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return static_cast<uint32_t>((state_[1] + s0) >> 32);
}

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  // Widening to 64 bits keeps max - min from overflowing int. Range(-2, 3) has span 5, so r % 5
  // gives 0 to 4 and the result is -2 to 2.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t r;
  do r = NextU32();
  while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float RandomGenerator::Value() { return static_cast<float>(NextU32() / 4294967295.0); }

float RandomGenerator::Range(float min, float max) { return min + (max - min) * Value(); }

static RandomGenerator& Gen() { return World::Current().random(); }

void Random::InitState(uint64_t seed) { Gen().Seed(seed); }
int Random::Range(int min, int max) { return Gen().Range(min, max); }
float Random::Range(float min, float max) { return Gen().Range(min, max); }
float Random::value() { return Gen().Value(); }

Vec3 Random::insideUnitSphere() {
  for (;;) {
    // Points are drawn from the enclosing cube and redrawn when outside the sphere; about 52%
    // pass.
    Vec3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

Vec3 Random::onUnitSphere() {
  for (;;) {
    Vec3 v = insideUnitSphere();
    float l = glm::length(v);
    if (l > 1e-4f) return v / l;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

Quat Random::rotation() {
  Vec3 axis = onUnitSphere();
  return math::AngleAxis(Range(0.0f, 360.0f), axis);
}

}  // namespace engine

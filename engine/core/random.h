#pragma once
// The one seeded random generator of the engine. Same seed, same sequence, on every machine.
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // [min, max) for integers; max <= min gives min.
  int Range(int min, int max);
  // [min, max] for floats, both ends included.
  float Range(float min, float max);
  float Value();  // [0, 1]

 private:
  uint64_t state_[2];
};

// Game-facing access to the current world's generator.
class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int min, int max);            // top excluded
  static float Range(float min, float max);      // both ends included
  static float value();                          // [0, 1]
  static Vec3 insideUnitSphere();
  static Vec3 onUnitSphere();
  static Vec2 insideUnitCircle();
  static Quat rotation();
};

}  // namespace engine

#pragma once
// How forces are applied, and which axes of a body are frozen.
#include "engine/reflect/type_registry.h"

namespace engine {

// Force: newtons over the step (mass matters). Acceleration: m/s² over the step (mass ignored).
// Impulse: N·s at once (mass matters). VelocityChange: m/s at once (mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Discrete: a body is tested for contacts where each step leaves it, so a fast small one
// (a bullet) can pass through a thin wall between two steps. Continuous: a step that would
// carry the body farther than its own thickness is swept first and stops at the first
// surface in the way, where the next step finds the contact.
enum class CollisionDetectionMode { Discrete, Continuous };

// Frozen axes of a rigid body, in world axes; flags combine with |.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
// True when every flag of `flags` is set in `c`.
constexpr bool HasAll(RigidbodyConstraints c, RigidbodyConstraints flags) { return (c & flags) == flags; }

// In data: a name ("FreezeRotation"), a list of names (["FreezePositionY", "FreezeRotationX"]),
// or the flag number.
template <>
struct Codec<RigidbodyConstraints, void> {
  static void Read(RigidbodyConstraints& v, const Json& j, ReadContext& ctx);
  static Json Write(const RigidbodyConstraints& v, WriteContext& ctx);
};

}  // namespace engine

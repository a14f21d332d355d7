#pragma once
// Ragdolls: a hierarchy of bone bodies held together by joints. While a character is animated
// its bones are kinematic (they follow the animation) with their colliders off; when it falls,
// the bones go free under physics and their colliders collide.
#include "engine/core/transform.h"

namespace engine {

// Every Rigidbody on an active object under `root` (root included) becomes dynamic when `free`
// is true and kinematic when false; every Collider there is enabled when `free` is true and
// disabled when false. Bodies let go start at rest.
void SetRagdollFree(Transform& root, bool free);

}  // namespace engine

#pragma once
// What a query found.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

struct RaycastHit {
  Vec3 point{0.0f};   // world point of impact (for a sphere cast: on the struck surface)
  Vec3 normal{0.0f};  // surface normal there, facing the caster
  float distance = 0; // metres travelled from the origin
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the collider's body, if any
  Ref<Transform> transform;  // the body's transform, else the collider's
};

// Whether a query reports triggers. UseGlobal follows Physics::queriesHitTriggers (default yes).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace engine

#pragma once
// What a contact reports to each side: the other party and where they touch.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // from the other collider towards this one
  float separation = 0;  // negative while the two overlap, metres
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

// A collision as seen from one side; everything named here is the other party.
struct Collision {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the other collider's body, if any
  Ref<Transform> transform;  // the other body's transform, else the other collider's
  Ref<GameObject> gameObject;  // the other collider's object
  std::vector<ContactPoint> contacts;
  // The other party's velocity minus this one's, just before the step (m/s).
  Vec3 relativeVelocity{0.0f};

  size_t contactCount() const { return contacts.size(); }
  const ContactPoint& GetContact(size_t i) const { return contacts.at(i); }
};

}  // namespace engine

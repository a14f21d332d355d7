#pragma once
// Internal: the touching collider pairs after each step, compared with the step before, turned
// into enter / stay / exit calls. Pairs are copied out of Bullet first and delivered after, in
// the order of the colliders' instance ids.
#include <compare>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/physics/contact.h"

class btCollisionDispatcher;

namespace engine::physics_detail {

class ContactTracker {
 public:
  // Reads the touching pairs from the dispatcher's manifolds; call right after a step.
  void Gather(btCollisionDispatcher& dispatcher);
  // Calls the listeners of both sides; the simulation may be changed from inside the calls.
  void Dispatch();

 private:
  struct Key {
    int64_t a, b;  // collider instance ids, a < b
    auto operator<=>(const Key&) const = default;
  };
  struct Pair {
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    bool trigger = false;
    std::vector<ContactPoint> points;  // normals point from b towards a
    Vec3 velocityA{0.0f}, velocityB{0.0f};
  };
  enum class Phase { Enter, Stay, Exit };
  struct Event {
    Phase phase;
    Pair pair;
  };
  static void Deliver(const Event& e);

  std::map<Key, Pair> current_, previous_;
};

}  // namespace engine::physics_detail

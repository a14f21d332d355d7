#pragma once
// Internal: the touching collider pairs after each step, compared with the step before, turned
// into enter / stay / exit calls. Pairs are copied out of Bullet first and delivered after, in
// the order of the colliders' instance ids.
//
// Every touching pair is remembered from step to step (so a listener added while two colliders
// touch hears a stay, then the exit, never an enter), but the contact points are copied and the
// calls made only for pairs where one side has a listener. The storage is kept from step to step.
#include <compare>
#include <cstdint>
#include <vector>

#include "engine/physics/contact.h"

class btCollisionDispatcher;
class btManifoldPoint;

namespace engine::physics_detail {

struct ColliderEntry;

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
  struct Point {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // from b towards a
    float separation = 0;
    int32_t next = -1;  // the pair's next point
  };
  struct Pair {
    Key key{};
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    Vec3 velocityA{0.0f}, velocityB{0.0f};
    uint64_t listenerStamp = 0;  // the sides' component lists when gathered (see Listens)
    uint64_t additions = 0;      // GameObject::ComponentAdditions() when gathered
    int32_t firstPoint = -1, lastPoint = -1;
    int32_t match = -1;  // index of the same pair in the other step, -1 when none
    bool trigger = false;
    bool listened = false;  // a side had a listener when gathered: points were copied
  };
  // One step's pairs, with an open-addressing index from key to pair.
  struct Step {
    std::vector<Pair> pairs;
    std::vector<Point> points;
    std::vector<int32_t> slots;  // pair index + 1; 0 is empty
    void Clear();
    int32_t Find(const Key& k) const;
    int32_t Insert(const Key& k);  // the index of a new pair for k (k must not be there)
  };
  enum class Phase : uint8_t { Exit, Enter, Stay };  // for one pair in one step, in this order
  struct Event {
    Key key;
    Phase phase;
    bool previous;  // the pair is in previous_ (an exit), else in current_
    int32_t pair;
  };

  bool Listens(ColliderEntry& e);
  // The index of the pair of e0 and e1 (e0's id lower) in this step, added when new.
  int32_t PairOf(ColliderEntry* e0, ColliderEntry* e1);
  // Keeps a contact point of the pair, where someone listens to it.
  void AddPoint(int32_t pair, const btManifoldPoint& p, bool flipped);
  void Deliver(const Event& e) const;
  static Collision MakeCollision(const Step& step, const Pair& p, int side);

  Step current_, previous_;
  uint64_t additions_ = 0;  // GameObject::ComponentAdditions() when the last Gather began
  std::vector<Event> events_;
};

}  // namespace engine::physics_detail

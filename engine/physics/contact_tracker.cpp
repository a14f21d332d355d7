/*
 * Condenses Bullet's contact points into one record per collider pair, then compares the records
 * with those of the step before to decide which listener calls to make. Gather fills current_ and
 * Dispatch consumes it, so they run in that order, once per step. Dispatch leaves the result in
 * previous_ as the basis for the next comparison. Because events hold copies and weakly held
 * objects are checked again before use, listeners may change the scene while events are being
 * delivered.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include "engine/physics/collision_matrix.h"
#include "engine/physics/contact_listener.h"
#include "engine/physics/physics_world_impl.h"

namespace engine::physics_detail {
namespace {
// Points closer than this count as touching; a little slack keeps resting contacts steady.
constexpr btScalar kTouching = 0.01f;

// The velocity saved before the step, since the solver has already changed the current one by the
// time contacts are read. A collider with no attached body counts as still.
Vec3 VelocityOf(const ColliderEntry& e) {
  return e.attached ? ToVec(e.attached->preStepVelocity) : Vec3(0.0f);
}

// Every component of `go` that listens, as refs: a call may destroy or add components.
std::vector<Ref<Component>> ListenersOf(GameObject* go) {
  std::vector<Ref<Component>> out;
  if (!go || go->IsDestroying() || !go->activeInHierarchy()) return out;
  for (const auto& c : go->components())
    if (!c->IsDestroying() && dynamic_cast<ContactListener*>(c.get())) out.push_back(Ref<Component>(c.get()));
  return out;
}

// The objects that hear about a collider's contacts: its own, and its body's when that differs.
std::vector<Ref<Component>> ReceiversOf(const Ref<Collider>& c, const Ref<Rigidbody>& body) {
  std::vector<Ref<Component>> out = ListenersOf(c->gameObject());
  // When the body sits on the collider's own object, its listeners are already in the list; adding
  // them again would call each twice.
  if (body && body->gameObject() != c->gameObject()) {
    auto more = ListenersOf(body->gameObject());
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

Collision MakeCollision(const Ref<Collider>& self, const Ref<Collider>& other, const Ref<Rigidbody>& otherBody,
                        const std::vector<ContactPoint>& points, bool flip, const Vec3& selfVel,
                        const Vec3& otherVel) {
  Collision c;
  c.collider = other;
  c.rigidbody = otherBody;
  c.transform = otherBody ? otherBody->transform() : other->transform();
  c.gameObject = other->gameObject();
  c.relativeVelocity = otherVel - selfVel;
  c.contacts.reserve(points.size());
  // Taken by value because each side needs its own version: the stored normal points towards a, so
  // b's copy is reversed.
  for (ContactPoint p : points) {
    if (flip) p.normal = -p.normal;
    p.thisCollider = self;
    p.otherCollider = other;
    c.contacts.push_back(p);
  }
  return c;
}
}  // namespace

void ContactTracker::Gather(btCollisionDispatcher& dispatcher) {
  current_.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      // Distance is negative in overlap, so -0.02 and 0.005 count as touching and 0.02 does not.
      if (p.getDistance() > kTouching) continue;
      ColliderEntry* e0 = EntryFor(m->getBody0(), p.m_index0);
      ColliderEntry* e1 = EntryFor(m->getBody1(), p.m_index1);
      if (!e0 || !e1 || e0 == e1 || !e0->collider || !e1->collider) continue;
      if (!CollisionMatrix::Collides(e0->layer, e1->layer)) continue;
      // Bullet's normal points from body 1 to body 0; keep it pointing from b to a.
      btVector3 normal = p.m_normalWorldOnB;
      // Bullet may report the bodies in either order. Sorting by id gives a pair the same key each
      // step: ids 9 and 4 become {4, 9}, and the normal turns with the swap.
      if (e0->id > e1->id) {
        std::swap(e0, e1);
        normal = -normal;
      }
      Key key{e0->id, e1->id};
      // Further points of the same pair land in the same record, also when they come from another
      // manifold; the first one fills in the pair's details.
      auto [it, fresh] = current_.try_emplace(key);
      Pair& pair = it->second;
      if (fresh) {
        pair.a = e0->collider;
        pair.b = e1->collider;
        pair.bodyA = e0->attached ? e0->attached->rb : nullptr;
        pair.bodyB = e1->attached ? e1->attached->rb : nullptr;
        pair.trigger = e0->collider->isTrigger() || e1->collider->isTrigger();
        pair.velocityA = VelocityOf(*e0);
        pair.velocityB = VelocityOf(*e1);
      }
      // Trigger calls pass just the other collider, so no points are collected for them.
      if (!pair.trigger) {
        ContactPoint cp;
        cp.point = ToVec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        cp.normal = ToVec(normal);
        cp.separation = p.getDistance();
        pair.points.push_back(cp);
      }
    }
  }
}

void ContactTracker::Dispatch() {
  // Compare with the step before, in key order, and copy every event out before any call.
  std::vector<Event> events;
  auto cur = current_.begin();
  auto prev = previous_.begin();
  while (cur != current_.end() || prev != previous_.end()) {
    // Both maps are sorted, so one walk finds all differences. With {1,2} and {3,4} now and {1,2}
    // and {2,5} before, the events are Stay for {1,2}, Exit for {2,5} and Enter for {3,4}.
    if (prev == previous_.end() || (cur != current_.end() && cur->first < prev->first)) {
      events.push_back({Phase::Enter, cur->second});
      ++cur;
    } else if (cur == current_.end() || prev->first < cur->first) {
      // The pair is gone from current_, so an exit carries the points and velocities of the last
      // step in which it touched.
      events.push_back({Phase::Exit, prev->second});
      ++prev;
    } else {
      if (cur->second.trigger != prev->second.trigger) {  // a collider switched isTrigger
        // Listeners hear the exit in the old kind and the enter in the new one, which keeps
        // trigger and collision calls paired.
        events.push_back({Phase::Exit, prev->second});
        events.push_back({Phase::Enter, cur->second});
      } else {
        events.push_back({Phase::Stay, cur->second});
      }
      ++cur;
      ++prev;
    }
  }
  // The maps are settled before the first call, so delivery no longer depends on them.
  previous_.swap(current_);
  current_.clear();
  for (const Event& e : events) Deliver(e);
}

void ContactTracker::Deliver(const Event& e) {
  const Pair& p = e.pair;
  // Both sides must still exist; an exit from a destroyed collider is not reported.
  if (!p.a || !p.b) return;
  for (int side = 0; side < 2; ++side) {
    const Ref<Collider>& self = side == 0 ? p.a : p.b;
    const Ref<Collider>& other = side == 0 ? p.b : p.a;
    const Ref<Rigidbody>& selfBody = side == 0 ? p.bodyA : p.bodyB;
    const Ref<Rigidbody>& otherBody = side == 0 ? p.bodyB : p.bodyA;
    // Checked again for each side, as a listener called for the first side may have destroyed
    // either collider.
    if (!self || !other) return;
    std::vector<Ref<Component>> receivers = ReceiversOf(self, selfBody);
    if (receivers.empty()) continue;
    if (p.trigger) {
      for (auto& r : receivers) {
        Component* c = r.get();
        // Looked up anew for each receiver, because the call before may have destroyed it.
        Collider* o = other.get();
        if (!c || !o || c->IsDestroying()) continue;
        auto* l = dynamic_cast<ContactListener*>(c);
        if (e.phase == Phase::Enter) l->OnTriggerEnter(*o);
        else if (e.phase == Phase::Stay) l->OnTriggerStay(*o);
        else l->OnTriggerExit(*o);
      }
      continue;
    }
    const Vec3& selfVel = side == 0 ? p.velocityA : p.velocityB;
    const Vec3& otherVel = side == 0 ? p.velocityB : p.velocityA;
    // Built once per side and shared by its receivers.
    const Collision collision = MakeCollision(self, other, otherBody, p.points, side == 1, selfVel, otherVel);
    for (auto& r : receivers) {
      Component* c = r.get();
      if (!c || c->IsDestroying()) continue;
      auto* l = dynamic_cast<ContactListener*>(c);
      if (e.phase == Phase::Enter) l->OnCollisionEnter(collision);
      else if (e.phase == Phase::Stay) l->OnCollisionStay(collision);
      else l->OnCollisionExit(collision);
    }
  }
}

}  // namespace engine::physics_detail

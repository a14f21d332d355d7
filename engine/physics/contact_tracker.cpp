#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include "engine/core/game_object.h"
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

// Where a collider's contacts are heard: its own object, and its body's when that differs.
// The stamp changes whenever a component is added to either; never 0.
uint64_t ListenerStamp(const GameObject* go, const GameObject* bodyObject) {
  if (!go) return 1;
  uint64_t s = go->componentsVersion() + 1;
  if (bodyObject && bodyObject != go) s += bodyObject->componentsVersion();
  return s;
}
uint64_t ListenerStamp(const Collider* c, const Rigidbody* body) {
  return ListenerStamp(c ? c->gameObject() : nullptr, body ? body->gameObject() : nullptr);
}

bool HasListener(const GameObject* go) {
  for (const auto& c : go->components())
    if (dynamic_cast<const ContactListener*>(c.get())) return true;
  return false;
}

// Every component of `go` that listens, as refs: a call may destroy or add components.
void AddListenersOf(GameObject* go, std::vector<Ref<Component>>& out) {
  if (!go || go->IsDestroying() || !go->activeInHierarchy()) return;
  for (const auto& c : go->components())
    if (!c->IsDestroying() && dynamic_cast<ContactListener*>(c.get())) out.push_back(Ref<Component>(c.get()));
}

// The components that hear about a collider's contacts: its object's, and its body's when that differs.
std::vector<Ref<Component>> ReceiversOf(const Ref<Collider>& c, const Ref<Rigidbody>& body) {
  std::vector<Ref<Component>> out;
  AddListenersOf(c->gameObject(), out);
  if (body && body->gameObject() != c->gameObject()) AddListenersOf(body->gameObject(), out);
  return out;
}
}  // namespace

// ---------------------------------------------------------------- one step's pairs

namespace {
size_t Hash(int64_t a, int64_t b) {
  uint64_t h = static_cast<uint64_t>(a) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(b) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<size_t>(h ^ (h >> 29));
}
}  // namespace

void ContactTracker::Step::Clear() {
  pairs.clear();
  points.clear();
  std::fill(slots.begin(), slots.end(), 0);
}

int32_t ContactTracker::Step::Find(const Key& k) const {
  if (slots.empty()) return -1;
  const size_t mask = slots.size() - 1;
  for (size_t i = Hash(k.a, k.b) & mask;; i = (i + 1) & mask) {
    const int32_t s = slots[i];
    if (s == 0) return -1;
    if (pairs[s - 1].key == k) return s - 1;
  }
}

int32_t ContactTracker::Step::Insert(const Key& k) {
  // At most half full, so probes stay short and always end.
  if ((pairs.size() + 1) * 2 > slots.size()) {
    slots.assign(std::max<size_t>(64, slots.size() * 2), 0);
    const size_t mask = slots.size() - 1;
    for (size_t p = 0; p < pairs.size(); ++p) {
      size_t i = Hash(pairs[p].key.a, pairs[p].key.b) & mask;
      while (slots[i]) i = (i + 1) & mask;
      slots[i] = static_cast<int32_t>(p + 1);
    }
  }
  const size_t mask = slots.size() - 1;
  size_t i = Hash(k.a, k.b) & mask;
  while (slots[i]) i = (i + 1) & mask;
  pairs.emplace_back();
  pairs.back().key = k;
  slots[i] = static_cast<int32_t>(pairs.size());
  return static_cast<int32_t>(pairs.size() - 1);
}

// ---------------------------------------------------------------- gathering

bool ContactTracker::Listens(ColliderEntry& e) {
  // No component added anywhere since the last look: the answer stands.
  if (e.listenerAdditions == additions_) return e.listens;
  e.listenerAdditions = additions_;
  const GameObject* go = e.gameObject;
  const GameObject* bodyObject = e.attached ? e.attached->gameObject : nullptr;
  const uint64_t stamp = ListenerStamp(go, bodyObject);
  if (stamp != e.listenerStamp) {
    e.listenerStamp = stamp;
    e.listens = HasListener(go) || (bodyObject && bodyObject != go && HasListener(bodyObject));
  }
  return e.listens;
}

int32_t ContactTracker::PairOf(ColliderEntry* e0, ColliderEntry* e1) {
  const Key key{e0->id, e1->id};
  int32_t index = current_.Find(key);
  if (index >= 0) return index;
  index = current_.Insert(key);
  Pair& pair = current_.pairs[index];
  pair.a = e0->ref;
  pair.b = e1->ref;
  if (e0->attached) pair.bodyA = e0->attached->ref;
  if (e1->attached) pair.bodyB = e1->attached->ref;
  pair.trigger = e0->trigger || e1->trigger;
  pair.velocityA = VelocityOf(*e0);
  pair.velocityB = VelocityOf(*e1);
  const bool listened0 = Listens(*e0), listened1 = Listens(*e1);
  pair.listened = listened0 || listened1;
  pair.listenerStamp = e0->listenerStamp + e1->listenerStamp;
  pair.additions = additions_;
  pair.match = previous_.Find(key);
  if (pair.match >= 0) previous_.pairs[pair.match].match = index;
  return index;
}

void ContactTracker::AddPoint(int32_t index, const btManifoldPoint& p, bool flipped) {
  Pair& pair = current_.pairs[index];
  if (!pair.listened || pair.trigger) return;
  Point cp;
  cp.point = ToVec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
  // Bullet's normal points from body 1 to body 0; keep it pointing from b to a.
  cp.normal = ToVec(flipped ? -p.m_normalWorldOnB : p.m_normalWorldOnB);
  cp.separation = p.getDistance();
  const auto at = static_cast<int32_t>(current_.points.size());
  current_.points.push_back(cp);
  if (pair.lastPoint >= 0) current_.points[pair.lastPoint].next = at;
  else pair.firstPoint = at;
  pair.lastPoint = at;
}

namespace {
// The two colliders of a contact as a pair (a before b by id), or false when it reports nothing.
bool Order(ColliderEntry*& e0, ColliderEntry*& e1, bool* flipped) {
  if (!e0 || !e1 || e0 == e1 || !e0->collider || !e1->collider) return false;
  if (!((e0->collidesWith >> e1->layer) & 1u)) return false;
  *flipped = e0->id > e1->id;
  if (*flipped) std::swap(e0, e1);
  return true;
}
}  // namespace

void ContactTracker::Gather(btCollisionDispatcher& dispatcher) {
  additions_ = GameObject::ComponentAdditions();
  current_.Clear();
  for (Pair& p : previous_.pairs) p.match = -1;
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    auto* i0 = static_cast<const ObjectInfo*>(o0->getUserPointer());
    auto* i1 = static_cast<const ObjectInfo*>(o1->getUserPointer());
    if (!i0 || !i1) continue;
    if (i0->collider && i1->collider) {
      // One collider on each side: the whole manifold is one pair, looked up once. (Not always
      // the pair's only manifold: a swept body's predictive contacts come in one of their own.)
      int k = 0;
      while (k < count && m->getContactPoint(k).getDistance() > kTouching) ++k;
      if (k == count) continue;
      ColliderEntry* e0 = i0->collider;
      ColliderEntry* e1 = i1->collider;
      bool flipped = false;
      if (!Order(e0, e1, &flipped)) continue;
      const int32_t index = PairOf(e0, e1);
      for (; k < count; ++k) {
        const btManifoldPoint& p = m->getContactPoint(k);
        if (p.getDistance() <= kTouching) AddPoint(index, p, flipped);
      }
      continue;
    }
    // A compound side: each point names its child collider.
    int32_t last = -1;  // the pair of the point before: a manifold's points mostly share one
    int64_t lastA = 0, lastB = 0;
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (p.getDistance() > kTouching) continue;
      ColliderEntry* e0 = EntryFor(o0, p.m_index0);
      ColliderEntry* e1 = EntryFor(o1, p.m_index1);
      bool flipped = false;
      if (!Order(e0, e1, &flipped)) continue;
      if (last < 0 || lastA != e0->id || lastB != e1->id) {
        last = PairOf(e0, e1);
        lastA = e0->id;
        lastB = e1->id;
      }
      AddPoint(last, p, flipped);
    }
  }
}

// ---------------------------------------------------------------- delivery

void ContactTracker::Dispatch() {
  // Compare with the step before and list the events before any call, in key order.
  // Stays are listed only where someone listened when the pair was gathered; enters and exits
  // always, for a listener added since (or by an earlier call) may want them.
  events_.clear();
  for (size_t i = 0; i < current_.pairs.size(); ++i) {
    const Pair& c = current_.pairs[i];
    const auto index = static_cast<int32_t>(i);
    if (c.match < 0) {
      events_.push_back({c.key, Phase::Enter, false, index});
    } else if (c.trigger != previous_.pairs[c.match].trigger) {  // a collider switched isTrigger
      events_.push_back({c.key, Phase::Exit, true, c.match});
      events_.push_back({c.key, Phase::Enter, false, index});
    } else if (c.listened) {
      events_.push_back({c.key, Phase::Stay, false, index});
    }
  }
  for (size_t i = 0; i < previous_.pairs.size(); ++i)
    if (previous_.pairs[i].match < 0) events_.push_back({previous_.pairs[i].key, Phase::Exit, true, static_cast<int32_t>(i)});
  std::sort(events_.begin(), events_.end(), [](const Event& x, const Event& y) {
    return x.key != y.key ? x.key < y.key : x.phase < y.phase;
  });
  for (const Event& e : events_) {
    const Pair& p = (e.previous ? previous_ : current_).pairs[e.pair];
    // Nobody listened when it was gathered, and no component has been added to either side since.
    if (!p.listened && (p.additions == GameObject::ComponentAdditions() ||
                        ListenerStamp(p.a.get(), p.bodyA.get()) + ListenerStamp(p.b.get(), p.bodyB.get()) ==
                            p.listenerStamp))
      continue;
    Deliver(e);
  }
  std::swap(previous_, current_);
}

Collision ContactTracker::MakeCollision(const Step& step, const Pair& p, int side) {
  const Ref<Collider>& self = side == 0 ? p.a : p.b;
  const Ref<Collider>& other = side == 0 ? p.b : p.a;
  const Ref<Rigidbody>& otherBody = side == 0 ? p.bodyB : p.bodyA;
  Collision c;
  c.collider = other;
  c.rigidbody = otherBody;
  c.transform = otherBody ? otherBody->transform() : other->transform();
  c.gameObject = other->gameObject();
  c.relativeVelocity = side == 0 ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
  for (int32_t i = p.firstPoint; i >= 0; i = step.points[i].next) {
    const Point& pt = step.points[i];
    ContactPoint cp;
    cp.point = pt.point;
    cp.normal = side == 1 ? -pt.normal : pt.normal;
    cp.separation = pt.separation;
    cp.thisCollider = self;
    cp.otherCollider = other;
    c.contacts.push_back(cp);
  }
  return c;
}

void ContactTracker::Deliver(const Event& e) const {
  const Step& step = e.previous ? previous_ : current_;
  const Pair& p = step.pairs[e.pair];
  // Both sides must still exist; an exit from a destroyed collider is not reported.
  if (!p.a || !p.b) return;
  for (int side = 0; side < 2; ++side) {
    const Ref<Collider>& self = side == 0 ? p.a : p.b;
    const Ref<Collider>& other = side == 0 ? p.b : p.a;
    const Ref<Rigidbody>& selfBody = side == 0 ? p.bodyA : p.bodyB;
    if (!self || !other) return;
    std::vector<Ref<Component>> receivers = ReceiversOf(self, selfBody);
    if (receivers.empty()) continue;
    if (p.trigger) {
      for (auto& r : receivers) {
        Component* c = r.get();
        Collider* o = other.get();
        if (!c || !o || c->IsDestroying()) continue;
        auto* l = dynamic_cast<ContactListener*>(c);
        if (e.phase == Phase::Enter) l->OnTriggerEnter(*o);
        else if (e.phase == Phase::Stay) l->OnTriggerStay(*o);
        else l->OnTriggerExit(*o);
      }
      continue;
    }
    const Collision collision = MakeCollision(step, p, side);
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

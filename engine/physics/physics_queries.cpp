// Ray, sphere-cast and overlap queries on the Bullet world.
#include <algorithm>
#include <cmath>
#include <set>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/physics_world_impl.h"

namespace engine {

using namespace physics_detail;

namespace {

// Tests the single collider, where ObjectMayMatch tests the whole object. The shift brings the
// collider's layer bit down to bit 0: with the default mask ~(1 << 2), layer 2 yields 0 and is
// refused, while layer 3 yields 1.
bool Accept(const ColliderEntry& e, uint32_t mask, bool triggers) {
  return ((mask >> e.layer) & 1u) && (triggers || !e.collider->isTrigger());
}

// Coarse test before the narrow phase. `layers` is the union over all colliders of the object, so
// a body may pass because of one child while the ray hits another; each hit therefore goes through
// Accept again. Objects without an ObjectInfo are skipped.
bool ObjectMayMatch(const btBroadphaseProxy* proxy, uint32_t mask, bool triggers) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
  return info && (info->layers & mask) && (triggers || !info->trigger);
}

// The world pose of a collider's shape as Bullet has it.
btTransform ShapePose(const ColliderEntry& e) {
  // A standalone collider has its own Bullet object, whose transform is already the shape's pose.
  if (e.object) return e.object->getWorldTransform();
  const BodyEntry& b = *e.owner;
  btTransform pose = b.body->getWorldTransform();
  // Compound child i is members[i], so the position in `members` picks the child's local pose.
  // Without a compound the body's pose serves as the shape's.
  if (b.compound) {
    auto it = std::find(b.members.begin(), b.members.end(), &e);
    if (it != b.members.end()) pose = pose * b.compound->getChildTransform(static_cast<int>(it - b.members.begin()));
  }
  return pose;
}

// One hit in world space; `fraction` is the share of the cast segment covered, 0 at its start and
// 1 at its end. The entry is borrowed from the world and must not be kept across structural
// changes.
struct Candidate {
  btScalar fraction;
  btVector3 point, normal;
  ColliderEntry* entry;
};

// `length` must be the length of the segment that was cast: fraction 0.25 of a 50 m segment gives
// 12.5 m. `attached` is used rather than `owner`, so a standalone mesh or trigger that belongs to
// a body still reports that body.
RaycastHit ToHit(const Candidate& c, btScalar length) {
  RaycastHit h;
  h.point = ToVec(c.point);
  h.normal = ToVec(c.normal);
  h.distance = c.fraction * length;
  h.collider = c.entry->collider;
  Rigidbody* rb = c.entry->attached ? c.entry->attached->rb : nullptr;
  h.rigidbody = rb;
  h.transform = rb ? rb->transform() : c.entry->collider->transform();
  return h;
}

// Works in two modes. For the closest hit it lowers m_closestHitFraction, so Bullet can skip
// whatever lies farther; with `all` it leaves the fraction alone, so no hit cuts off the ones
// behind it.
struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const btVector3& f, const btVector3& t, uint32_t m, bool trig, bool a)
      : from(f), to(t), mask(m), triggers(trig), all(a) {
    m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectMayMatch(proxy, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the child's index in m_triangleIndex. For a mesh it is a real
    // triangle number, which EntryFor ignores because such an object names its collider directly.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* e = EntryFor(r.m_collisionObject, child);
    if (!e || !Accept(*e, mask, triggers)) return m_closestHitFraction;
    // Drops a collider the ray starts inside. Returning the unchanged fraction rejects the hit
    // without shortening the ray, so colliders beyond it are still found.
    if (ContainsPoint(e->shape, ShapePose(*e).invXform(from))) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Candidate c{r.m_hitFraction, from.lerp(to, r.m_hitFraction), n.normalized(), e};
    if (all) {
      hits.push_back(c);
    } else if (!found || c.fraction < best.fraction) {
      best = c;
      found = true;
      m_closestHitFraction = c.fraction;
    }
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;
  }
  btVector3 from, to;
  uint32_t mask;
  bool triggers, all;
  std::vector<Candidate> hits;  // every hit, when all
  bool found = false;           // else the closest one
  Candidate best{};
};

// Whether any contact point lies at or inside the surface.
struct TouchCallback : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // The distance is negative when the surfaces overlap. The small tolerance counts a gap of
    // 0.00005 as touching, but not one of 0.01.
    if (cp.getDistance() <= 1e-4f) touching = true;
    return 0;
  }
  bool touching = false;
};

// Keeps the nearest collider the moving ball meets, leaving out those it touches at the start. As
// in RayCallback, a refused hit returns the current fraction so that the sweep goes on past it.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(btCollisionWorld& w, const btVector3& f, btScalar r, uint32_t m, bool trig)
      : world(w), from(f), radius(r), mask(m), triggers(trig) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectMayMatch(proxy, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* e = EntryFor(r.m_hitCollisionObject, child);
    if (!e || !Accept(*e, mask, triggers) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    // Comes after the cheaper checks because for a mesh it runs a full contact test.
    if (TouchesAtStart(*e)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Despite its name, Bullet gives m_hitPointLocal in world space for convex sweeps, so it needs
    // no transform, unlike the normal above.
    best = Candidate{r.m_hitFraction, r.m_hitPointLocal, n.normalized(), e};
    found = true;
    m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }
  // Shapes other than meshes are tested by moving the ball's centre into the shape's frame. A mesh
  // goes through Bullet's contact test with a temporary object that is never added to the world.
  bool TouchesAtStart(const ColliderEntry& e) {
    if (e.shape.kind != ColliderShape::Kind::Mesh) return BallTouches(e.shape, ShapePose(e).invXform(from), radius);
    if (!e.object) return false;
    btSphereShape ball(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&ball);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), from));
    TouchCallback touch;
    world.contactPairTest(&probe, e.object.get(), touch);
    return touch.touching;
  }
  btCollisionWorld& world;
  btVector3 from;
  btScalar radius;
  uint32_t mask;
  bool triggers;
  bool found = false;
  Candidate best{};
};

// Collects colliders in contact with the probe. One collider can produce several contact points,
// so a set keeps it once; the set is ordered by address, which is why OverlapSphere sorts
// afterwards.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* p, uint32_t m, bool trig) : probe(p), mask(m), triggers(trig) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectMayMatch(proxy, mask, triggers); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    if (cp.getDistance() > 1e-4f) return 0;
    // The probe can be on either side of the pair, so the other side's wrapper and child index are
    // chosen by comparing objects.
    const bool firstIsProbe = w0->getCollisionObject() == probe;
    const btCollisionObjectWrapper* other = firstIsProbe ? w1 : w0;
    const btCollisionObject* object = other->getCollisionObject();
    auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    if (!info) return 0;
    // Three ways to the collider, in turn: the object's only collider, the entry on the shape that
    // was touched, and last the child index within the compound.
    ColliderEntry* e = info->collider;
    if (!e) e = static_cast<ColliderEntry*>(other->getCollisionShape()->getUserPointer());
    if (!e) e = EntryFor(object, firstIsProbe ? i1 : i0);
    if (e && Accept(*e, mask, triggers)) found.insert(e);
    return 0;
  }
  const btCollisionObject* probe;
  uint32_t mask;
  bool triggers;
  std::set<ColliderEntry*> found;
};

}  // namespace

// How far a ray may usefully go: past everything in the world, so "infinite" rays keep their
// precision.
static btScalar Reach(const btBroadphaseInterface& broadphase, const btVector3& origin, float maxDistance) {
  btVector3 lo, hi;
  broadphase.getBroadphaseAabb(lo, hi);
  // Distance to the centre of the world's box plus half its diagonal reaches every point of the
  // box; the extra 1 keeps the length above zero. With the centre 10 m away and a half diagonal of
  // 5, the reach is 16: an infinite ray is cut to 16, a limit of 12 stays 12.
  btScalar reach = (origin - (lo + hi) * 0.5f).length() + ((hi - lo) * 0.5f).length() + 1;
  return std::isfinite(maxDistance) ? std::min<btScalar>(maxDistance, reach) : reach;
}

namespace {
// The segment a cast covers: from the origin, `reach` along the direction.
struct CastSegment {
  btVector3 from, to;
  btScalar reach;
};
}  // namespace

// False when there is nothing to cast (no direction, or no distance).
static bool MakeCast(const btBroadphaseInterface& broadphase, const Vec3& origin, const Vec3& direction,
                     float maxDistance, CastSegment* seg) {
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN also counts as nothing to cast. `seg` is left unset
  // in that case.
  if (!(len > 1e-6f) || !(maxDistance > 0)) return false;
  seg->from = ToBt(origin);
  seg->reach = Reach(broadphase, seg->from, maxDistance);
  // Dividing by the length lets callers pass any non-zero direction: (0, 3, 4) becomes (0, 0.6,
  // 0.8), and a reach of 10 ends the segment at offset (0, 6, 8).
  seg->to = seg->from + ToBt(direction / len) * seg->reach;
  return true;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                           bool hitTriggers, RaycastHit* hit) {
  // Must precede MakeCast: newly added colliders have to be in the broadphase before its bounds
  // set the reach. Transforms moved since the last step are not picked up here.
  impl_->SyncStructure();
  CastSegment seg;
  if (!MakeCast(impl_->broadphase, origin, direction, maxDistance, &seg)) return false;
  const auto& [from, to, reach] = seg;
  RayCallback cb(from, to, mask.value, hitTriggers, false);
  impl_->world.rayTest(from, to, cb);
  if (!cb.found) return false;
  // `hit` may be null and is written only on success, so after a miss the caller's value is
  // unchanged.
  if (hit) *hit = ToHit(cb.best, reach);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask mask, bool hitTriggers) {
  impl_->SyncStructure();
  std::vector<RaycastHit> out;
  CastSegment seg;
  if (!MakeCast(impl_->broadphase, origin, direction, maxDistance, &seg)) return out;
  const auto& [from, to, reach] = seg;
  RayCallback cb(from, to, mask.value, hitTriggers, true);
  impl_->world.rayTest(from, to, cb);
  // Bullet reports hits in no useful order. Equal fractions are settled by id: ids 7 and 3 both at
  // 0.5 come out as 3, then 7.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const Candidate& a, const Candidate& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.entry->id < b.entry->id;
  });
  for (const Candidate& c : cb.hits) out.push_back(ToHit(c, reach));
  return out;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              LayerMask mask, bool hitTriggers, RaycastHit* hit) {
  // A zero, negative or NaN radius turns the query into a plain ray.
  if (!(radius > 0)) return Raycast(origin, direction, maxDistance, mask, hitTriggers, hit);
  impl_->SyncStructure();
  CastSegment seg;
  if (!MakeCast(impl_->broadphase, origin, direction, maxDistance, &seg)) return false;
  const auto& [from, to, reach] = seg;
  btSphereShape ball(radius);
  SweepCallback cb(impl_->world, from, radius, mask.value, hitTriggers);
  impl_->world.convexSweepTest(&ball, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), cb);
  if (!cb.found) return false;
  // The distance is how far the ball's centre travelled, not how far away the contact point is: a
  // ball of radius 0.5 sent straight at a wall 10 m away reports about 9.5.
  if (hit) *hit = ToHit(cb.best, reach);
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   bool hitTriggers) {
  impl_->SyncStructure();
  std::vector<Collider*> out;
  // Refuses negative and NaN radii; zero is allowed and raised to 1e-4 below, so a point query
  // still has a ball to test with.
  if (!(radius >= 0)) return out;
  btSphereShape ball(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&ball);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb(&probe, mask.value, hitTriggers);
  impl_->world.contactTest(&probe, cb);
  std::vector<ColliderEntry*> found(cb.found.begin(), cb.found.end());
  // Sorting by id replaces the set's address order, which can differ between runs.
  std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->id < b->id; });
  for (ColliderEntry* e : found) out.push_back(e->collider);
  return out;
}

}  // namespace engine

/*
 * Keeps the records of colliders and bodies and runs the fixed physics step. Add only stores an
 * entry and marks it; SyncStructure later brings it into Bullet. Remove takes the Bullet side out
 * at once and clears every list that points at the entry before freeing it. FixedStep applies
 * changed settings, syncs structure and transforms, then joints and vehicles, steps Bullet, writes
 * poses back and finally delivers contacts. Publish, the pair filter and EntryFor connect Bullet's
 * objects with these records.
 */
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

#include "engine/physics/collision_matrix.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {
namespace physics_detail {

// Mixes each transform's address and change count, so both a new parent and a moved one alter the
// result; multiplying after each xor makes the order count too. When `t` is null or equals
// `stopAt`, the start value comes back, so a collider on the body's own transform has a constant
// stamp relative to it.
uint64_t Stamp(const Transform* t, const Transform* stopAt) {
  uint64_t h = 1469598103934665603ull;
  for (; t && t != stopAt; t = t->parent()) {
    h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t))) * 1099511628211ull;
    h = (h ^ t->changeCount()) * 1099511628211ull;
  }
  return h;
}

// Flags add up: a dynamic body without triggers gets 2 + 4 = 6, a static collider 0. The result is
// never negative, which the pair filter relies on to tell published objects from others.
void Publish(btCollisionObject& object, const ObjectInfo& info) {
  int flags = 0;
  if (info.trigger) flags |= kTriggerObject;
  if (info.body) flags |= kWithBody;
  if (info.dynamic) flags |= kDynamicBody;
  if (info.body && !info.isBody) flags |= kAttachedObject;
  object.setUserIndex(static_cast<int>(info.layers));
  object.setUserIndex2(static_cast<int>(info.collidesWith));
  object.setUserIndex3(flags);
}

// Returns null for an object without info or a child index out of range, so callers must check. An
// object with a single collider ignores the index.
ColliderEntry* EntryFor(const btCollisionObject* object, int childIndex) {
  auto* info = object ? static_cast<const ObjectInfo*>(object->getUserPointer()) : nullptr;
  if (!info) return nullptr;
  if (info->collider) return info->collider;
  const btCollisionShape* shape = object->getCollisionShape();
  if (shape->isCompound()) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    shape = compound->getChildShape(childIndex);
  }
  return static_cast<ColliderEntry*>(shape->getUserPointer());
}

namespace {

// Which pairs Bullet looks at: the layer matrix, and only pairs that can report anything
// (a trigger needs a body on one side; a collision needs a dynamic body on one side).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    // Bullet asks this for every overlapping pair of every step: answered from the objects'
    // user indices (see Publish) unless a collider that belongs to a body has its own object.
    const int f0 = o0->getUserIndex3(), f1 = o1->getUserIndex3();
    if (f0 < 0 || f1 < 0) return false;  // not one of ours
    // Quick path: a trigger needs a body on either side, any other pair a dynamic body. Then one
    // object's colliding layers are matched with the other's own: 0b1001 against layer 3 (0b1000)
    // leaves a bit set, so the pair passes.
    if (!((f0 | f1) & kAttachedObject)) {
      if ((f0 | f1) & kTriggerObject) {
        if (!((f0 | f1) & kWithBody)) return false;
      } else if (!((f0 | f1) & kDynamicBody)) {
        return false;
      }
      return (static_cast<uint32_t>(o0->getUserIndex2()) & static_cast<uint32_t>(o1->getUserIndex())) != 0;
    }
    auto* a = static_cast<const ObjectInfo*>(o0->getUserPointer());
    auto* b = static_cast<const ObjectInfo*>(o1->getUserPointer());
    if (!a || !b) return false;
    // Keeps a body from pairing with its own standalone triggers and meshes. The user indices
    // don't say which body an object belongs to, hence the slower path through ObjectInfo.
    if (a->body && a->body == b->body) return false;
    if (a->trigger || b->trigger) {
      if (!a->body && !b->body) return false;
    } else if (!a->dynamic && !b->dynamic) {
      return false;
    }
    return (a->collidesWith & b->layers) != 0;
  }
};

// Children of a compound body may sit on different layers; Bullet asks us per child pair.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* a = static_cast<const ColliderEntry*>(s0->getUserPointer());
  auto* b = static_cast<const ColliderEntry*>(s1->getUserPointer());
  // A shape without an entry can't be judged by layer, so the pair stands as the object filter
  // left it.
  if (!a || !b) return true;
  // The object filter sees only the union of layers: a body with children on layers 3 and 5 may
  // pass thanks to 3, and the child on 5 is decided here.
  return CollisionMatrix::Collides(a->layer, b->layer);
}

}  // namespace
}  // namespace physics_detail

using namespace physics_detail;

PhysicsWorld::Impl::Impl() {
  filter = std::make_unique<PairFilter>();
  world.getPairCache()->setOverlapFilterCallback(filter.get());
  // Bullet then refreshes the bounds of active objects only, which spares static ones the work at
  // every step.
  world.setForceUpdateAllAabbs(false);
  // These callbacks are Bullet globals shared by all worlds, so the function must not depend on
  // any one world's state.
  gCompoundChildShapePairCallback = &ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
  gravity = Physics::gravity();
  world.setGravity(ToBt(gravity));
  matrixVersion = CollisionMatrix::version();
}

PhysicsWorld::Impl::~Impl() {
  // Out of the Bullet world before anything it points at goes away.
  joints.Clear(world);
  vehicles.Clear(world);
  for (auto& b : bodies) {
    if (b->inWorld) world.removeRigidBody(b->body.get());
    // The component can outlive this world; cleared pointers keep it from reaching freed memory
    // and let it be added again.
    if (b->rb) {
      b->rb->body_ = nullptr;
      b->rb->physics_ = nullptr;
    }
  }
  for (auto& c : colliders) {
    if (c->object) world.removeCollisionObject(c->object.get());
    if (c->collider) c->collider->physics_ = nullptr;
  }
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(World& w) {
  if (auto* s = w.GetSubsystem<PhysicsWorld>()) return *s;
  PhysicsWorld* s = w.AddSubsystem<PhysicsWorld>();
  s->impl_->coreWorld = &w;
  return *s;
}

PhysicsWorld* PhysicsWorld::Find(World& w) { return w.GetSubsystem<PhysicsWorld>(); }

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

void PhysicsWorld::Add(Collider& c) {
  // A component already registered is left alone, so it never gets a second entry.
  if (c.physics_) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->ref = &c;
  e->transform = c.transform();
  e->gameObject = c.gameObject();
  e->id = c.GetInstanceID();
  c.physics_ = this;
  impl_->colliderIndex[&c] = e.get();
  impl_->MarkPending(*e);
  // The entry itself stays put on the heap when the vector grows, so the raw pointers stored above
  // remain valid.
  impl_->colliders.push_back(std::move(e));
}

void PhysicsWorld::Remove(Collider& c) {
  Impl& m = *impl_;
  ColliderEntry* e = m.Find(c);
  c.physics_ = nullptr;
  if (!e) return;
  // Detach needs the live entry, so it runs before the entry leaves the lists and is freed on the
  // last line.
  m.Detach(*e);
  std::erase(m.pendingColliders, e);
  m.colliderIndex.erase(&c);
  std::erase_if(m.colliders, [e](const std::unique_ptr<ColliderEntry>& x) { return x.get() == e; });
}

void PhysicsWorld::Replace(Collider& c) {
  if (ColliderEntry* e = impl_->Find(c)) {
    impl_->Detach(*e);
    impl_->MarkPending(*e);
  }
}

void PhysicsWorld::Add(Rigidbody& rb) {
  if (rb.physics_) return;
  auto b = std::make_unique<BodyEntry>();
  b->rb = &rb;
  b->ref = &rb;
  b->transform = rb.transform();
  b->gameObject = rb.gameObject();
  rb.physics_ = this;
  impl_->bodyIndex[&rb] = b.get();
  impl_->newBodies.push_back(b.get());
  impl_->structureDirty = true;
  impl_->depthDirty = true;
  impl_->bodies.push_back(std::move(b));
}

void PhysicsWorld::Remove(Rigidbody& rb) {
  Impl& m = *impl_;
  BodyEntry* b = m.Find(rb);
  rb.physics_ = nullptr;
  if (!b) return;
  // The last velocities are kept in the component, since the Bullet body that held them is about
  // to go.
  if (b->body) {
    rb.velocity_ = ToVec(b->body->getLinearVelocity());
    rb.angularVelocity_ = ToVec(b->body->getAngularVelocity());
  }
  rb.body_ = nullptr;
  // Its colliders look for another body (a parent's) or stand alone.
  // Detach edits the list it came from, so each walks a copy.
  auto replaceAll = [&m](std::vector<ColliderEntry*> entries) {
    for (ColliderEntry* e : entries) {
      m.Detach(*e);
      m.MarkPending(*e);
    }
  };
  replaceAll(b->members);
  replaceAll(b->standalone);
  // Constraints and vehicles refer to the Bullet body, so they must let go before it is removed
  // and freed.
  m.joints.BodyGone(b, m.world);
  m.vehicles.BodyGone(b, m.world);
  if (b->inWorld) m.world.removeRigidBody(b->body.get());
  std::erase(m.newBodies, b);
  std::erase(m.dirtyBodies, b);
  std::erase(m.byDepth, b);
  m.bodyIndex.erase(&rb);
  std::erase_if(m.bodies, [b](const std::unique_ptr<BodyEntry>& x) { return x.get() == b; });
}

void PhysicsWorld::Rebuild(Rigidbody& rb) {
  if (BodyEntry* b = impl_->Find(rb)) impl_->MarkDirty(*b);
}

void PhysicsWorld::SyncStructure() { impl_->SyncStructure(); }

// Ends as soon as SyncPoses reports nothing left to place. After three refusals it stops on a
// structure pass, so the loop can't run forever.
void PhysicsWorld::SyncTransforms() {
  impl_->SyncStructure();
  // A moved collider may have left its body or changed scale; then place it again and repeat.
  for (int pass = 0; pass < 3 && !impl_->SyncPoses(); ++pass) impl_->SyncStructure();
}

void PhysicsWorld::FixedStep(float dt) {
  Impl& m = *impl_;
  if (Physics::gravity() != m.gravity) {
    m.gravity = Physics::gravity();
    m.world.setGravity(ToBt(m.gravity));
  }
  if (CollisionMatrix::version() != m.matrixVersion) {
    m.matrixVersion = CollisionMatrix::version();
    // Has to come before the proxies are refreshed: Bullet caches the filter's answer per pair,
    // and refreshing makes it ask again, now with the new layers.
    m.UpdateCollidingLayers();
    auto& objects = m.world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) m.world.refreshBroadphaseProxy(objects[i]);
    for (ColliderEntry* e : m.objects) m.Wake(*e);  // their new pairs are looked at once
  }
  // Joints and vehicles follow because they need bodies that are already in the simulation.
  SyncTransforms();
  m.joints.Sync(m);
  m.vehicles.Sync(m);
  for (auto& b : m.bodies) {
    if (!b->inWorld) continue;
    // Saved now because the solver overwrites it during the step.
    b->preStepVelocity = b->body->getLinearVelocity();
    // Decided before stepping, so a body that falls asleep during this step still has its final
    // pose written back.
    if (!b->kinematic && b->body->isActive()) b->writeBack = true;
  }
  // With zero substeps Bullet advances exactly once by `dt`, without accumulating time or
  // interpolating.
  m.world.stepSimulation(dt, 0, dt);
  m.SleepAwakeObjects();
  m.WriteBack();
  m.vehicles.PlaceWheels();
  m.contacts.Gather(m.dispatcher);
  // Comes last, so whoever receives a contact finds the transforms already at this step's poses.
  m.contacts.Dispatch();
}

}  // namespace engine

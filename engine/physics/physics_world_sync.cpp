// Keeping the Bullet world in step with the components: which body each collider belongs to,
// the shapes of bodies, and poses in both directions.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

using namespace physics_detail;

namespace {
// Compares each axis with an absolute tolerance, so 1.0 and 1.0000005 count as equal. Rounding in
// a recomputed world scale therefore does not cause a shape to be rebuilt.
bool SameScale(const Vec3& a, const Vec3& b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(1e-6f))); }
int DepthOf(const Transform* t) {
  int d = 0;
  for (t = t->parent(); t; t = t->parent()) ++d;
  return d;
}
}  // namespace

PhysicsWorld::Impl::ColliderEntry* PhysicsWorld::Impl::Find(const Collider& c) const {
  auto it = colliderIndex.find(&c);
  return it == colliderIndex.end() ? nullptr : it->second;
}

PhysicsWorld::Impl::BodyEntry* PhysicsWorld::Impl::Find(const Rigidbody& rb) const {
  auto it = bodyIndex.find(&rb);
  return it == bodyIndex.end() ? nullptr : it->second;
}

// The flag keeps an entry in the list at most once. structureDirty is set even for an entry
// already queued, so SyncStructure makes another pass.
void PhysicsWorld::Impl::MarkPending(ColliderEntry& e) {
  if (!e.pending) {
    e.pending = true;
    pendingColliders.push_back(&e);
  }
  structureDirty = true;
}

void PhysicsWorld::Impl::MarkDirty(BodyEntry& b) {
  if (!b.dirty) {
    b.dirty = true;
    dirtyBodies.push_back(&b);
  }
  structureDirty = true;
}

// Starts at the collider's own object and goes up. A Rigidbody that is not registered here is
// passed over, and the search goes on to its ancestors.
PhysicsWorld::Impl::BodyEntry* PhysicsWorld::Impl::NearestBody(const Collider& c) const {
  for (const Transform* t = c.transform(); t; t = t->parent())
    for (const auto& comp : t->gameObject()->components())
      if (auto* rb = dynamic_cast<const Rigidbody*>(comp.get()))
        if (BodyEntry* b = Find(*rb)) return b;
  return nullptr;
}

// Takes a collider out of whatever Place put it into: a body's members or the standalone objects.
// Each part checks its own state, so an entry that holds nothing passes through. It does not queue
// the entry again; callers that want it back call MarkPending as well.
void PhysicsWorld::Impl::Detach(ColliderEntry& e) {
  if (e.owner) {
    std::erase(e.owner->members, &e);
    e.owner->info.collider = nullptr;
    // Out of Bullet until rebuilt: its shape may still point at this collider's.
    if (e.owner->inWorld) world.removeRigidBody(e.owner->body.get());
    // RebuildBody reads this to avoid removing the body twice, and SyncPoses and WriteBack skip
    // the body until it is back.
    e.owner->inWorld = false;
    // The body's shape (this collider's own, or a compound holding it) goes with the collider:
    // until the rebuild, the body holds the empty shape, so nothing that reads its shape in
    // between (a mass or gravity change) touches freed memory.
    if (e.owner->body) e.owner->body->setCollisionShape(&e.owner->empty);
    e.owner->compound.reset();
    MarkDirty(*e.owner);
  }
  if (e.awake) {
    std::erase(awakeObjects, &e);
    e.awake = false;
  }
  if (e.object) {
    world.removeCollisionObject(e.object.get());
    e.object.reset();
    if (!coreWorld || !coreWorld->tearingDown()) e.transform->Unwatch();
    // Out of the list of objects: the last one takes its place.
    objects[e.objectIndex] = objects.back();
    // With objects A, B, C, removing A moves C to slot 0 and leaves C, B. When the entry is itself
    // the last, this writes its own index, so the reset to -1 has to come after.
    objects[e.objectIndex]->objectIndex = e.objectIndex;
    objects.pop_back();
    e.objectIndex = -1;
  }
  if (e.attached) std::erase(e.attached->standalone, &e);
  e.owner = e.attached = nullptr;
  // The shape is freed last, once neither a body nor an object of this entry points at it.
  e.shape = BuiltShape();
}

// Sorts a detached collider into one of three cases: no shape, so nothing is added; a solid
// non-mesh collider under a body, which becomes a member of that body's shape; or anything else,
// which gets a static object of its own. Triggers and meshes take the last path even under a body,
// and then only remember it in `attached`.
void PhysicsWorld::Impl::Place(ColliderEntry& e) {
  const Collider& c = *e.collider;
  const Transform& t = *e.transform;
  ColliderShape desc = c.shape();
  e.layer = e.gameObject->layer;
  e.trigger = c.isTrigger();
  e.shape = BuildShape(desc, t.lossyScale(), &e);
  e.attached = NearestBody(c);
  // Layers are handled as bit masks: layer 3 becomes 1 << 3 = 8.
  e.collidesWith = CollisionMatrix::CollidingLayers(1u << e.layer);
  e.listenerStamp = 0;  // its body may have changed: look for listeners again
  e.listenerAdditions = ~0ull;
  if (!e.shape.shape) {  // nothing to collide with (a mesh collider without a mesh)
    e.attached = nullptr;
    return;
  }
  if (e.attached && !c.isTrigger() && desc.kind != ColliderShape::Kind::Mesh) {
    e.owner = e.attached;
    auto& list = e.owner->members;
    // Members stay sorted by id, so the order of compound children does not depend on when
    // colliders arrived: id 5 joining 2 and 7 goes between them.
    list.insert(std::upper_bound(list.begin(), list.end(), &e,
                                 [](const ColliderEntry* a, const ColliderEntry* b) { return a->id < b->id; }),
                &e);
    // Taken relative to the body's transform, the same way SyncPoses takes it when it looks for
    // members that moved against their body.
    e.stamp = Stamp(&t, e.owner->rb->transform());
    MarkDirty(*e.owner);
    return;
  }
  if (e.attached) e.attached->standalone.push_back(&e);
  e.object = std::make_unique<btCollisionObject>();
  e.object->setCollisionShape(e.shape.shape.get());
  e.object->setWorldTransform(PoseOf(t) * e.shape.offset);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger()) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.object->setActivationState(DISABLE_DEACTIVATION);
  }
  e.object->setCollisionFlags(flags);
  e.info = ObjectInfo{e.attached, &e, 1u << e.layer, e.collidesWith, c.isTrigger(), false, false};
  e.object->setUserPointer(&e.info);
  Publish(*e.object, e.info);
  e.stamp = Stamp(&t);
  e.transform->Watch();
  // The slot is remembered so Detach can remove the object without searching the list.
  e.objectIndex = static_cast<int>(objects.size());
  objects.push_back(&e);
  // The mask leaves out the static group, so under Bullet's group rule standalone objects ask for
  // no pairs with each other.
  world.addCollisionObject(e.object.get(), btBroadphaseProxy::StaticFilter,
                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  Wake(e);
}

void PhysicsWorld::Impl::Wake(ColliderEntry& e) {
  // Triggers never sleep (DISABLE_DEACTIVATION): they must notice sleeping bodies at any time.
  if (e.awake || !e.object || e.object->getActivationState() == DISABLE_DEACTIVATION) return;
  e.awake = true;
  e.object->setActivationState(ACTIVE_TAG);
  awakeObjects.push_back(&e);
}

void PhysicsWorld::Impl::SleepAwakeObjects() {
  // Like a static body in Bullet's own world: asleep, so its bounds are not refreshed every step
  // and its pairs with sleeping bodies are left as they are (nothing in them moved).
  for (ColliderEntry* e : awakeObjects) {
    // Entries in this list still have their object, because Detach takes them off it before
    // freeing the object.
    e->object->setActivationState(ISLAND_SLEEPING);
    e->awake = false;
  }
  awakeObjects.clear();
}

// Creates the Bullet body with the empty shape and leaves it outside the world. RebuildBody gives
// it its real shape and mode and adds it.
void PhysicsWorld::Impl::CreateBody(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  // There is no motion state: poses are carried by hand in SyncPoses and WriteBack.
  btRigidBody::btRigidBodyConstructionInfo ci(rb.mass_, nullptr, &b.empty);
  ci.m_startWorldTransform = PoseOf(*rb.transform());
  b.body = std::make_unique<btRigidBody>(ci);
  b.info = ObjectInfo{&b, nullptr, 0, 0, false, true, false};
  b.body->setUserPointer(&b.info);
  b.body->setLinearVelocity(ToBt(rb.velocity_));
  b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  // The first RebuildBody reads this as the former mode. Having the true value here lets a dynamic
  // body keep the velocities set above.
  b.kinematic = rb.isKinematic_;
  rb.body_ = b.body.get();
  // Colliders below it that had no nearer body now belong to it.
  for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>())
    if (ColliderEntry* e = Find(*c)) {
      // Colliders with a nearer body further down are replaced too; Place simply finds that same
      // body again.
      Detach(*e);
      MarkPending(*e);
    }
  // Needed even without colliders, since it is the rebuild that puts the body in the world.
  MarkDirty(b);
}

// Rebuilds shape, masks and mode from the current members while the body is out of the world, then
// adds it again. Velocities are set aside first and restored at the end.
void PhysicsWorld::Impl::RebuildBody(BodyEntry& b) {
  b.dirty = false;
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  btVector3 v = body.getLinearVelocity(), w = body.getAngularVelocity();
  if (b.inWorld) world.removeRigidBody(&body);
  b.inWorld = false;
  const bool wasKinematic = b.kinematic;

  const Transform* t = b.transform;
  const btTransform pose = PoseOf(*t);
  btCollisionShape* shape = &b.empty;
  b.compound.reset();
  b.info.collider = nullptr;
  b.info.layers = 0;
  // The body answers for all its members' layers at once: members on layers 1 and 3 give 2 | 8 =
  // 10.
  for (ColliderEntry* e : b.members) b.info.layers |= 1u << e->layer;
  b.info.collidesWith = CollisionMatrix::CollidingLayers(b.info.layers);
  if (b.members.size() == 1 && b.members[0]->transform == t &&
      b.members[0]->shape.offset.getOrigin().isZero()) {
    // A lone collider on the body's own transform needs no compound. SyncPoses relies on this:
    // without a compound there is no child to move, so a changed member is rebuilt.
    shape = b.members[0]->shape.shape.get();
    b.info.collider = b.members[0];
  } else if (!b.members.empty()) {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.members.size()));
    const btTransform inv = pose.inverse();
    // Child poses are relative to the body: with no rotation, a body at x = 10 and a collider at x
    // = 12 give a child at x = 2, plus the shape's offset. Children are added in member order, so
    // both share an index.
    for (ColliderEntry* e : b.members)
      b.compound->addChildShape(inv * PoseOf(*e->transform) * e->shape.offset, e->shape.shape.get());
    shape = b.compound.get();
  }
  body.setCollisionShape(shape);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);

  b.kinematic = rb.isKinematic_;
  b.info.dynamic = !b.kinematic;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.kinematic) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(flags);
    // Has to be forced: Bullet's plain setActivationState will not leave DISABLE_DEACTIVATION,
    // which a formerly kinematic body still has.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  rb.ApplyMaterial();
  Publish(body, b.info);
  world.addRigidBody(&body);
  b.inWorld = true;
  if (b.kinematic || wasKinematic) v = w = btVector3(0, 0, 0);  // a body let go starts at rest
  // The factors drop motion along locked axes: a linear factor of (1, 0, 1) removes the vertical
  // velocity.
  body.setLinearVelocity(v * body.getLinearFactor());
  body.setAngularVelocity(w * body.getAngularFactor());
  // Fresh stamps keep the next SyncPoses from taking the pose just applied for a move by game
  // code.
  b.stamp = Stamp(t);
  for (ColliderEntry* e : b.members) e->stamp = Stamp(e->transform, t);
}

// Bodies come first so that Place can find them, then colliders, then the rebuilds they asked for.
// Marks made on the way set the flag again: a new body with one collider is finished in the first
// pass, and a second pass finds empty lists and ends the loop.
void PhysicsWorld::Impl::SyncStructure() {
  while (structureDirty) {
    structureDirty = false;
    for (BodyEntry* b : std::vector<BodyEntry*>(newBodies)) CreateBody(*b);
    newBodies.clear();
    std::vector<ColliderEntry*> pending;
    // Swapped out, so marks made while placing go to a fresh list instead of the one being walked.
    pending.swap(pendingColliders);
    std::sort(pending.begin(), pending.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (ColliderEntry* e : pending) {
      e->pending = false;
      Place(*e);
    }
    std::vector<BodyEntry*> dirty;
    dirty.swap(dirtyBodies);
    for (BodyEntry* b : dirty)
      if (b->dirty && b->body) RebuildBody(*b);
  }
}

// Pushes poses changed by game code into Bullet, parents before children. A false result means a
// collider was detached and queued: SyncStructure has to run before the poses can be settled by
// another call.
bool PhysicsWorld::Impl::SyncPoses() {
  bool settled = true;
  if (depthDirty) SortByDepth();
  for (BodyEntry* b : byDepth) {
    if (!b->inWorld) continue;
    Rigidbody& rb = *b->rb;
    const Transform* t = b->transform;
    btRigidBody& body = *b->body;
    const uint64_t s = Stamp(t);
    const bool moved = s != b->stamp;
    // The new order is only noted here and sorted on the next call, because this loop is walking
    // byDepth.
    if (moved && DepthOf(t) != b->depth) depthDirty = true;
    if (moved)
      for (ColliderEntry* e : b->members)
        if (!SameScale(e->transform->lossyScale(), e->shape.scale)) {
          Detach(*e);
          MarkPending(*e);
          // Detach has just changed the member list being walked and taken the body out of the
          // world, so nothing more can be done with it now.
          return false;
        }
    b->stamp = s;
    const bool scripted = rb.hasMovePosition_ || rb.hasMoveRotation_;
    // The move requests are cleared after the step: a rebuild in between must not lose them.
    b->writeBack = b->writeBack || (scripted && b->kinematic);
    if (moved || scripted) {
      // Only what game code moved is pushed to Bullet.
      btTransform pose = moved ? PoseOf(*t) : body.getWorldTransform();
      // A request replaces only its own half of the pose: with a position request alone, the
      // rotation stays as it was.
      if (rb.hasMovePosition_) pose.setOrigin(ToBt(rb.movePosition_));
      if (rb.hasMoveRotation_) pose.setRotation(ToBt(rb.moveRotation_));
      body.setWorldTransform(pose);
      if (!b->kinematic) {
        // Moving both poses makes this a jump without speed. A kinematic body keeps its old
        // interpolation pose, from which Bullet derives velocity: 0.1 m in a 0.02 s step gives 5
        // m/s.
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
      }
    }
    bool childMoved = false;
    btTransform bodyInv;
    for (size_t i = 0; i < b->members.size(); ++i) {
      ColliderEntry* e = b->members[i];
      const Transform* ct = e->transform;
      const uint64_t cs = Stamp(ct, t);
      // A member whose layer changed is replaced even when it has not moved.
      const bool relayered = e->gameObject->layer != e->layer;
      if (cs == e->stamp && !relayered) continue;
      e->stamp = cs;
      if (relayered || !SameScale(ct->lossyScale(), e->shape.scale) || NearestBody(*e->collider) != b ||
          !b->compound) {
        Detach(*e);
        MarkPending(*e);
        settled = false;
        // The member was erased from the list, so the index no longer holds.
        break;
      }
      if (!childMoved) bodyInv = PoseOf(*t).inverse();
      btTransform child = bodyInv * PoseOf(*ct) * e->shape.offset;
      // The index matches because RebuildBody adds children in member order. Passing false puts
      // off the bounds, which are recalculated once after the loop.
      b->compound->updateChildTransform(static_cast<int>(i), child, false);
      childMoved = true;
    }
    if (childMoved && b->compound) b->compound->recalculateLocalAabb();
    if (!settled) return false;
  }
  // Only the standalone objects whose transform moved or whose layer changed.
  if (coreWorld)
    for (Transform* t : coreWorld->TakeChangedTransforms())
      for (const auto& comp : t->gameObject()->components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()))
          if (ColliderEntry* e = Find(*c); e && e->object && !SyncObject(*e)) settled = false;
  return settled;
}

// Moves a standalone object to its transform. Returns false if a new scale, body or layer sent it
// back to be placed again.
bool PhysicsWorld::Impl::SyncObject(ColliderEntry& e) {
  const Transform* t = e.transform;
  const uint64_t s = Stamp(t);
  if (s == e.stamp && e.gameObject->layer == e.layer) return true;
  e.stamp = s;
  if (!SameScale(t->lossyScale(), e.shape.scale) || NearestBody(*e.collider) != e.attached ||
      e.gameObject->layer != e.layer) {
    Detach(e);
    MarkPending(e);
    return false;
  }
  e.object->setWorldTransform(PoseOf(*t) * e.shape.offset);
  // A sleeping object's bounds are not refreshed by the step, so they are updated here by hand.
  world.updateSingleAabb(e.object.get());
  Wake(e);
  return true;
}

// Copies Bullet's poses to the transforms after a step. Parents go first, since setting a parent
// carries its children along and each child then gets its own world pose.
void PhysicsWorld::Impl::WriteBack() {
  for (BodyEntry* b : byDepth) {
    if (!b->inWorld) continue;
    btRigidBody& body = *b->body;
    // A dynamic body that fell asleep during this step still moved in it.
    if (!b->writeBack && (b->kinematic || !body.isActive())) continue;
    b->writeBack = false;
    b->rb->hasMovePosition_ = b->rb->hasMoveRotation_ = false;
    Transform* t = b->transform;
    const btTransform& pose = body.getWorldTransform();
    t->SetPositionAndRotation(ToVec(pose.getOrigin()), ToQuat(pose.getRotation()));
    // Stamped after writing, so this move is not pushed back to Bullet as if game code had made
    // it.
    b->stamp = Stamp(t);
  }
}

// Refreshes the cached masks from the collision matrix. Bodies and objects keep copies, so each
// has to be published again.
void PhysicsWorld::Impl::UpdateCollidingLayers() {
  for (auto& b : bodies) {
    b->info.collidesWith = CollisionMatrix::CollidingLayers(b->info.layers);
    if (b->body) Publish(*b->body, b->info);
  }
  for (auto& e : colliders) {
    e->collidesWith = CollisionMatrix::CollidingLayers(1u << e->layer);
    e->info.collidesWith = e->collidesWith;
    if (e->object) Publish(*e->object, e->info);
  }
}

void PhysicsWorld::Impl::SortByDepth() {
  depthDirty = false;
  byDepth.clear();
  for (auto& b : bodies) {
    b->depth = DepthOf(b->transform);
    byDepth.push_back(b.get());
  }
  // Stable, so bodies of equal depth keep the order they have in `bodies`.
  std::stable_sort(byDepth.begin(), byDepth.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
}

}  // namespace engine

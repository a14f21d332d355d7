#pragma once
// Internal: the state behind PhysicsWorld. Every Bullet object carries an ObjectInfo as its user
// pointer and every shape its ColliderEntry, so Bullet results lead back to our components.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/bullet_shapes.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/joint_set.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/vehicle_set.h"

namespace engine::physics_detail {

struct BodyEntry;
struct ColliderEntry;

struct ObjectInfo {
  BodyEntry* body = nullptr;  // the body this object is, or the one a standalone collider belongs to
  // A standalone object's collider, or a body's only collider when the body is just its shape.
  ColliderEntry* collider = nullptr;
  uint32_t layers = 0;        // layer bits of its colliders
  uint32_t collidesWith = 0;  // the layers those collide with (CollisionMatrix::CollidingLayers)
  bool trigger = false;
  bool isBody = false;
  bool dynamic = false;  // a body that is not kinematic
};

// The fields read every step come first, so that reading contacts and poses touches little memory.
struct ColliderEntry {
  Collider* collider = nullptr;
  int64_t id = 0;                 // instance id: the stable order of results and contacts
  BodyEntry* attached = nullptr;  // owner, or the body a standalone collider belongs to
  Ref<Collider> ref;
  int layer = 0;
  uint32_t collidesWith = 0;  // the layers its layer collides with
  bool trigger = false;       // as placed
  bool listens = false;       // a contact listener sits on its object or its body's
  bool pending = false;
  bool awake = false;  // its object is in Impl::awakeObjects for the coming step
  int objectIndex = -1;  // in Impl::objects while it has an object of its own
  uint64_t listenerAdditions = ~0ull;  // GameObject::ComponentAdditions() when `listens` was last checked
  Transform* transform = nullptr;      // the collider's own, kept to spare a lookup every step
  GameObject* gameObject = nullptr;
  uint64_t stamp = 0;          // transform stamp when last synced (relative to the owner's transform)
  uint64_t listenerStamp = 0;  // component lists when `listens` was worked out; 0: not yet
  BodyEntry* owner = nullptr;  // the body whose shape holds this collider
  std::unique_ptr<btCollisionObject> object;  // a standalone collider's own object
  ObjectInfo info;
  BuiltShape shape;
};

struct BodyEntry {
  ObjectInfo info;
  Rigidbody* rb = nullptr;
  Transform* transform = nullptr;  // the body's own
  std::unique_ptr<btRigidBody> body;
  uint64_t stamp = 0;
  bool kinematic = false;  // as built into Bullet
  bool dirty = false;
  bool inWorld = false;
  bool writeBack = false;  // a kinematic body moved by MovePosition this step
  int depth = 0;
  btVector3 preStepVelocity{0, 0, 0};
  Ref<Rigidbody> ref;
  GameObject* gameObject = nullptr;
  std::vector<ColliderEntry*> members;     // in id order; compound child i is members[i]
  std::vector<ColliderEntry*> standalone;  // triggers and meshes that belong to this body
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
};

// Copies what the pair filter asks of an object into the object's user indices, beside its user
// pointer, so that the filter reads nothing else: layers, the layers they collide with, and
// the ObjectFlags. Call whenever `info` changes.
enum ObjectFlags : int { kTriggerObject = 1, kWithBody = 2, kDynamicBody = 4, kAttachedObject = 8 };
void Publish(btCollisionObject& object, const ObjectInfo& info);

// Hash of the transform chain from `t` up to (not including) `stopAt`: changes whenever a local
// pose or a parent on the way changes.
uint64_t Stamp(const Transform* t, const Transform* stopAt = nullptr);

// Leads a Bullet result back to the collider: the standalone collider, else the body's child.
ColliderEntry* EntryFor(const btCollisionObject* object, int childIndex);

}  // namespace engine::physics_detail

namespace engine {

struct PhysicsWorld::Impl {
  using ColliderEntry = physics_detail::ColliderEntry;
  using BodyEntry = physics_detail::BodyEntry;

  Impl();
  ~Impl();

  // Structure
  void Detach(ColliderEntry& e);  // out of its body or the world; becomes unplaced
  void Place(ColliderEntry& e);   // into the nearest body, or standalone
  void CreateBody(BodyEntry& b);
  void RebuildBody(BodyEntry& b);
  BodyEntry* NearestBody(const Collider& c) const;
  void MarkPending(ColliderEntry& e);
  void MarkDirty(BodyEntry& b);
  ColliderEntry* Find(const Collider& c) const;
  BodyEntry* Find(const Rigidbody& rb) const;
  void SyncStructure();
  // Poses; returns false when a change needs another structure pass first.
  bool SyncPoses();
  // A standalone object whose transform or layer changed: moved, or placed again (false).
  bool SyncObject(ColliderEntry& e);
  void WriteBack();
  void SortByDepth();
  // A standalone object that was placed or moved takes part in the coming step as an active
  // object, so Bullet looks at its pairs with sleeping bodies once; afterwards it sleeps again.
  void Wake(ColliderEntry& e);
  void SleepAwakeObjects();
  void UpdateCollidingLayers();  // after the layer matrix changed

  World* coreWorld = nullptr;  // the world this physics belongs to; it lists the moved objects
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<std::unique_ptr<ColliderEntry>> colliders;  // registration order
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::unordered_map<const Collider*, ColliderEntry*> colliderIndex;
  std::unordered_map<const Rigidbody*, BodyEntry*> bodyIndex;
  std::vector<BodyEntry*> newBodies;
  std::vector<ColliderEntry*> pendingColliders;
  std::vector<BodyEntry*> dirtyBodies;
  std::vector<BodyEntry*> byDepth;  // parents before children, for writing poses back
  // Colliders with an object of their own (static, triggers, meshes); their transforms are
  // watched, so a step looks only at the ones that moved (World::TakeChangedTransforms).
  std::vector<ColliderEntry*> objects;
  std::vector<ColliderEntry*> awakeObjects;  // of those, the ones placed or moved since the last step
  bool structureDirty = false;
  bool depthDirty = true;
  uint64_t matrixVersion = 0;
  Vec3 gravity{0.0f};
  physics_detail::ContactTracker contacts;
  physics_detail::JointSet joints;
  physics_detail::VehicleSet vehicles;
};

}  // namespace engine

/*
 * Gives game code static access to physics by passing each query on to the PhysicsWorld of the
 * current world. Without a current world, or one that has no PhysicsWorld, queries report no hit
 * or an empty list. Gravity and the trigger setting live outside any world, so they can be set
 * before one exists and remain when it changes.
 */
#include "engine/physics/physics.h"

#include "engine/core/world.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {
struct Settings {
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
};
Settings& Get() {
  static Settings s;
  return s;
}
// Find may yield null, so each caller tests the result before using it.
PhysicsWorld* Current() {
  World* w = World::CurrentOrNull();
  return w ? PhysicsWorld::Find(*w) : nullptr;
}
bool HitTriggers(QueryTriggerInteraction q) {
  // The global setting counts only for UseGlobal; otherwise triggers are included for Collide
  // alone.
  return q == QueryTriggerInteraction::UseGlobal ? Get().queriesHitTriggers : q == QueryTriggerInteraction::Collide;
}
}  // namespace

Vec3 Physics::gravity() { return Get().gravity; }
void Physics::SetGravity(const Vec3& g) { Get().gravity = g; }
bool Physics::queriesHitTriggers() { return Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool v) { Get().queriesHitTriggers = v; }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { CollisionMatrix::SetIgnore(a, b, ignore); }
// A layer outside 0..31 reads as ignored, because Collides is false for it.
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !CollisionMatrix::Collides(a, b); }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction q) {
  PhysicsWorld* w = Current();
  // The null hit pointer asks for a yes or no without details.
  return w && w->Raycast(origin, direction, maxDistance, mask, HitTriggers(q), nullptr);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction q) {
  PhysicsWorld* w = Current();
  // With no physics world the call stops before the query, leaving hit as the caller passed it.
  return w && w->Raycast(origin, direction, maxDistance, mask, HitTriggers(q), &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            LayerMask mask, QueryTriggerInteraction q) {
  PhysicsWorld* w = Current();
  return w ? w->RaycastAll(origin, direction, maxDistance, mask, HitTriggers(q)) : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         LayerMask mask, QueryTriggerInteraction q) {
  PhysicsWorld* w = Current();
  return w && w->SphereCast(origin, radius, direction, maxDistance, mask, HitTriggers(q), &hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction q) {
  PhysicsWorld* w = Current();
  return w ? w->OverlapSphere(center, radius, mask, HitTriggers(q)) : std::vector<Collider*>{};
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, LayerMask mask, QueryTriggerInteraction q) {
  // The difference serves as direction and its length as the limit: from (0,0,0) to (3,0,4) the
  // ray reaches 5. The direction is passed on without being normalised.
  return Raycast(start, end - start, glm::length(end - start), mask, q);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, LayerMask mask,
                       QueryTriggerInteraction q) {
  return Raycast(start, end - start, hit, glm::length(end - start), mask, q);
}

void Physics::SyncTransforms() {
  // Does nothing when there is no physics world.
  if (PhysicsWorld* w = Current()) w->SyncTransforms();
}

}  // namespace engine

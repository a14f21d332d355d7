// What the benchmarks' bare-Bullet sides share.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

namespace bench {

// Bullet's default vehicle raycaster, but past the car's own body (as the engine's wheels do).
class SkipSelfRaycaster : public btVehicleRaycaster {
 public:
  // Owns neither the world nor the body; both must outlive the raycaster.
  SkipSelfRaycaster(btDynamicsWorld& world, const btCollisionObject* self) : world_(world), self_(self) {}
  // Null tells the vehicle that the wheel touches nothing, and `result` is then left as it was.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      using ClosestRayResultCallback::ClosestRayResultCallback;
      const btCollisionObject* self = nullptr;
      // The body is dropped before it is tested against the ray. Skipping it after rayTest would
      // be too late: as the closest hit it would already have hidden the ground behind it.
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
      }
    } cb(from, to);
    cb.self = self_;
    world_.rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    // Runs from 0 at `from` to 1 at `to`.
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

 private:
  btDynamicsWorld& world_;
  const btCollisionObject* self_;
};

}  // namespace bench

#pragma once
// Physics: world-wide settings and the queries game code asks of the current world.
// Queries see colliders as of the last physics step, plus colliders added or changed since;
// a transform moved by game code reaches the simulation at the next step (or SyncTransforms).
#include <cmath>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;

class Physics {
 public:
  static constexpr float kInfinity = INFINITY;
  // Every layer but "Ignore Raycast" (layer 2).
  static constexpr LayerMask kDefaultRaycastLayers = LayerMask(~(1u << 2));
  static constexpr LayerMask kAllLayers = LayerMask::Everything();

  static Vec3 gravity();  // m/s², default (0, -9.81, 0)
  static void SetGravity(const Vec3& g);
  static bool queriesHitTriggers();  // default true
  static void SetQueriesHitTriggers(bool value);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  // The nearest collider along the ray within maxDistance metres. A collider the ray starts
  // inside is not hit; mesh colliders are hit from their front side only.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      LayerMask layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                            LayerMask layerMask = kDefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The first collider a ball of `radius` meets moving along the ray; colliders the ball
  // already touches at the start are passed through.
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, LayerMask layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider touching or inside the ball, in the order the colliders were enabled
  // (stable from run to run).
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask layerMask = kAllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // A ray from start to end.
  static bool Linecast(const Vec3& start, const Vec3& end, LayerMask layerMask = kDefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, LayerMask layerMask = kDefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Moves the simulation to where game code has put transforms now, instead of at the next step.
  static void SyncTransforms();
};

}  // namespace engine

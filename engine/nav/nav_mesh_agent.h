#pragma once
// NavMeshAgent: plans a path on the navigation mesh and steers along it among the other agents
// (Detour's crowd). Its transform follows the agent while `updatePosition` is on; when other
// code (a character mover, a warp of the transform) puts the object elsewhere, the agent takes
// that place on the mesh instead, so a mover can walk the body at the agent's desired velocity.
// Agents step once a frame (see nav_world.h). Speeds are in metres per second, angles in degrees.
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"

namespace engine {

class NavWorld;

class NavMeshAgent : public Behaviour {
 public:
  static void Reflect(TypeBuilder<NavMeshAgent>& t);
  ~NavMeshAgent() override;

  float speed = 3.5f;            // top speed
  float angularSpeed = 120.0f;   // turn rate while updateRotation, degrees per second
  float acceleration = 8.0f;     // m/s²
  float stoppingDistance = 0.0f; // stops this far short of the destination, metres
  float radius = 0.5f;
  float height = 2.0f;
  float baseOffset = 0.0f;       // the transform stands this high above the mesh
  int areaMask = -1;             // areas it may walk (bit N: area N)

  // Switches: the transform follows the agent's position / turns to its velocity.
  bool updatePosition = true;
  bool updateRotation = true;

  // Asks for a path to the nearest mesh point of `target`; false when the agent is off the
  // mesh or disabled, or nothing of the mesh is near the target. The path is found during
  // the next steps (pathPending meanwhile).
  bool SetDestination(const Vec3& target);
  Vec3 destination() const { return destination_; }  // where it is going: the mesh point found
  void ResetPath();
  bool hasPath() const { return hasTarget_; }
  bool pathPending() const;
  // Along the path still to walk, metres: 0 with no destination, infinite while the first
  // path is being found.
  float remainingDistance() const;
  Vec3 desiredVelocity() const;  // where the steering wants to go, avoidance included
  Vec3 velocity() const;         // how it moves now
  Vec3 nextPosition() const;     // its place on the mesh
  bool isOnNavMesh() const;
  bool isStopped = false;        // true holds it still, keeping the path
  // Moves the agent (and, with updatePosition, the transform) to the mesh point nearest
  // `position`; false when there is none near.
  bool Warp(const Vec3& position);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavWorld;
  NavWorld* nav_ = nullptr;  // set while registered
  int crowdIndex_ = -1;      // -1: not in the crowd (off the mesh, or not baked yet)
  bool hasTarget_ = false;
  bool holding_ = false;     // within stopping distance: asked to stand
  bool requested_ = false;   // a destination waits for the agent to enter the crowd
  Vec3 requestedTarget_{0.0f};
  Vec3 destination_{0.0f};
  Vec3 lastWritten_{NAN};    // the transform position the agent last set or took
};

}  // namespace engine

/*
 * Links a component to one agent in the Detour crowd owned by NavWorld. Enabling registers it
 * there, and crowdIndex_ stays -1 until it has a place in the crowd. SetDestination either hands
 * the crowd a mesh point at once or leaves a request for later, and the getters read the crowd
 * agent's live state. Without a crowd place they fall back to neutral values, so they can be
 * called at any time.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/nav/nav_world.h"

namespace engine {

namespace {
Vec3 V(const float* p) { return Vec3(p[0], p[1], p[2]); }
}  // namespace

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
  t.field("speed", &NavMeshAgent::speed)
      .field("angularSpeed", &NavMeshAgent::angularSpeed)
      .field("acceleration", &NavMeshAgent::acceleration)
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .field("radius", &NavMeshAgent::radius)
      .field("height", &NavMeshAgent::height)
      .field("baseOffset", &NavMeshAgent::baseOffset)
      .field("areaMask", &NavMeshAgent::areaMask);
}

NavMeshAgent::~NavMeshAgent() {
  if (nav_) nav_->Remove(*this);
}

void NavMeshAgent::OnEnable() {
  NavWorld::Of(world()).Add(*this);
}

void NavMeshAgent::OnDisable() {
  if (nav_) nav_->Remove(*this);
  holding_ = false;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!nav_) return false;
  requestedTarget_ = target;
  // No index while a crowd exists means the agent is off the mesh, so the call fails. No index and
  // no crowd means the bake is still to come, so the raw target is stored and not yet checked
  // against the mesh.
  if (crowdIndex_ < 0) {
    // Not placed yet (the mesh is baked at the next step): the request waits for it.
    if (nav_->crowd()) return false;
    requested_ = true;
    return true;
  }
  // The search reaches 4 m up and down but 2 m sideways, so a target 3 m above the floor still
  // finds it.
  const float ext[3] = {2.0f, 4.0f, 2.0f};
  dtPolyRef ref = 0;
  float nearest[3];
  nav_->query()->findNearestPoly(&target.x, ext, &nav_->Filter(areaMask), &ref, nearest);
  if (!ref) return false;
  // The old destination stays in force unless the crowd accepts the new one.
  if (!nav_->crowd()->requestMoveTarget(crowdIndex_, ref, nearest)) return false;
  destination_ = V(nearest);
  hasTarget_ = true;
  holding_ = false;
  return true;
}

// Also drops a request still waiting for the crowd. destination_ keeps its last value, so hasPath
// is what tells whether it counts.
void NavMeshAgent::ResetPath() {
  hasTarget_ = requested_ = holding_ = false;
  if (nav_ && nav_->crowd() && crowdIndex_ >= 0) nav_->crowd()->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::pathPending() const {
  if (requested_) return true;
  // An agent holding within its stopping distance has arrived as far as callers are concerned,
  // whatever its crowd target state.
  if (!nav_ || !nav_->crowd() || crowdIndex_ < 0 || !hasTarget_ || holding_) return false;
  const dtCrowdAgent* ag = nav_->crowd()->getAgent(crowdIndex_);
  return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::remainingDistance() const {
  if (requested_) return INFINITY;
  if (!hasTarget_ || !nav_ || !nav_->crowd() || crowdIndex_ < 0) return 0.0f;
  const dtCrowdAgent* ag = nav_->crowd()->getAgent(crowdIndex_);
  const Vec3 at = V(ag->npos);
  // There is no corridor to follow in these states, so the straight line to the destination is
  // used.
  if (holding_ || ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY) return glm::length(destination_ - at);
  // No corners means either that the path is not found yet or that nothing is left to turn around;
  // pathPending tells the two apart.
  if (ag->ncorners == 0) return pathPending() ? INFINITY : glm::length(destination_ - at);
  // Sums the legs from the agent through the known corners: 3 m to the first and 4 m on to the
  // second give 7 m.
  float d = glm::length(V(ag->cornerVerts) - at);
  for (int i = 1; i < ag->ncorners; ++i) d += glm::length(V(ag->cornerVerts + i * 3) - V(ag->cornerVerts + (i - 1) * 3));
  // Only the next few corners are known; the rest counts as a straight line.
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
    d += glm::length(V(ag->corridor.getTarget()) - V(ag->cornerVerts + (ag->ncorners - 1) * 3));
  return d;
}

Vec3 NavMeshAgent::desiredVelocity() const {
  if (!nav_ || !nav_->crowd() || crowdIndex_ < 0) return Vec3(0.0f);
  // nvel is the velocity after avoidance; the crowd moves vel towards it within the agent's
  // acceleration limit.
  return V(nav_->crowd()->getAgent(crowdIndex_)->nvel);
}

Vec3 NavMeshAgent::velocity() const {
  if (!nav_ || !nav_->crowd() || crowdIndex_ < 0) return Vec3(0.0f);
  return V(nav_->crowd()->getAgent(crowdIndex_)->vel);
}

Vec3 NavMeshAgent::nextPosition() const {
  // The transform already includes baseOffset, so it is added only to the crowd's mesh position
  // below.
  if (!nav_ || !nav_->crowd() || crowdIndex_ < 0) return transform()->position();
  return V(nav_->crowd()->getAgent(crowdIndex_)->npos) + Vec3(0, baseOffset, 0);
}

bool NavMeshAgent::isOnNavMesh() const {
  if (!nav_ || !nav_->crowd() || crowdIndex_ < 0) return false;
  // Being in the crowd is not enough: an agent whose polygon was lost is in another state.
  return nav_->crowd()->getAgent(crowdIndex_)->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavMeshAgent::Warp(const Vec3& position) {
  if (!nav_) return false;
  // A warp needs the mesh now, so it bakes at once where SetDestination would wait.
  if (!nav_->crowd()) nav_->EnsureBaked();
  if (!nav_->crowd()) return false;
  const Vec3 feet = position - Vec3(0, baseOffset, 0);
  const float ext[3] = {2.0f, 2.0f, 2.0f};
  dtPolyRef ref = 0;
  float nearest[3];
  nav_->query()->findNearestPoly(&feet.x, ext, &nav_->Filter(areaMask), &ref, nearest);
  // Checked before anything is changed, so a failed search leaves the agent where it was with its
  // path intact.
  if (!ref) return false;
  const bool hadTarget = hasTarget_;
  // The agent leaves the crowd and joins again at the new place, which discards the corridor from
  // the old one.
  if (crowdIndex_ >= 0) nav_->crowd()->removeAgent(crowdIndex_);
  crowdIndex_ = -1;
  hasTarget_ = requested_ = holding_ = false;
  transform()->SetPosition(V(nearest) + Vec3(0, baseOffset, 0));
  if (!nav_->PlaceInCrowd(*this)) return false;
  // destination_ outlives the reset above, so the same goal is asked for again from the new place.
  if (hadTarget) SetDestination(destination_);
  return true;
}

}  // namespace engine

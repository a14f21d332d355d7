/*
 * Keeps a Detour mesh, query and crowd in step with the loaded scenes and moves agents and
 * obstacles over them. Add stores raw pointers to the components, so Remove has to take them out
 * before they die. Animate drives a frame: EnsureBaked comes first because the rest needs a mesh,
 * then StepObstacles, the tile cache, the crowd step and the write-back to transforms. A
 * crowdIndex_ of -1 means no place in the crowd; RebuildCrowd resets them, since an index belongs
 * to one crowd. An agent's lastWritten_ tells movement made here from movement made by other code.
 */
#include "engine/nav/nav_world.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/nav/nav_mesh_obstacle.h"

namespace engine {

namespace {
constexpr float kMaxStandInRadius = 3.0f;  // obstacles others steer around are at most this wide
// Size of the query's node pool; a path search that uses it up ends with a partial path.
constexpr int kQueryNodes = 4096;

Vec3 V(const float* p) { return Vec3(p[0], p[1], p[2]); }

// Heading about +Y in radians: 0 faces +Z and pi/2 faces +X. Animate computes its wanted heading
// with the same argument order, so the two can be subtracted.
float Yaw(const Transform& t) {
  const Vec3 f = t.forward();
  return std::atan2(f.x, f.z);
}
}  // namespace

NavWorld::NavWorld(World& world) : world_(world) {
  for (int mask = 0; mask < 4; ++mask) filters_.push_back(std::make_unique<dtQueryFilter>());
  for (int mask = 0; mask < 4; ++mask) {
    filters_[mask]->setIncludeFlags(static_cast<unsigned short>(mask == 0 ? 0xffff : mask));
    for (int a = 0; a < kNavAreaCount; ++a) filters_[mask]->setAreaCost(a, areaCost_[a]);
  }
}

// Components may outlive this object, so their back pointers are cleared. The crowd and query are
// freed in the body, before the member data_ releases the mesh they point into.
NavWorld::~NavWorld() {
  for (NavMeshAgent* a : agents_) a->nav_ = nullptr, a->crowdIndex_ = -1;
  for (NavMeshObstacle* o : obstacles_) o->nav_ = nullptr, o->crowdIndex_ = -1, o->carved_ = 0;
  dtFreeCrowd(crowd_);
  dtFreeNavMeshQuery(query_);
}

NavWorld& NavWorld::Of(World& w) {
  if (auto* s = w.GetSubsystem<NavWorld>()) return *s;
  return *w.AddSubsystem<NavWorld>(w);
}

NavWorld* NavWorld::Find(World& w) { return w.GetSubsystem<NavWorld>(); }

// With two areas, mask 2 gives filter 2, while 3 and -1 both reduce to 3 and give filter 0. The
// result also serves as the crowd's filter slot, so both sets must keep the same order.
int NavWorld::FilterIndex(int areaMask) const {
  const int m = areaMask & ((1 << kNavAreaCount) - 1);
  return m == (1 << kNavAreaCount) - 1 ? 0 : m;  // 0 holds every area
}

const dtQueryFilter& NavWorld::Filter(int areaMask) { return *filters_[FilterIndex(areaMask)]; }

void NavWorld::SetAreaCost(int area, float cost) {
  if (area < 0 || area >= kNavAreaCount) return;
  // Detour's search estimates the remaining cost from straight distance, so a cost below 1 could
  // make it miss the cheapest path.
  areaCost_[area] = std::max(cost, 1.0f);
  for (auto& f : filters_) f->setAreaCost(area, areaCost_[area]);
  // The crowd holds its own copies of the filters, made in RebuildCrowd, so a change has to reach
  // both sets.
  if (crowd_)
    for (int i = 0; i < 4; ++i) crowd_->getEditableFilter(i)->setAreaCost(area, areaCost_[area]);
}

float NavWorld::AreaCost(int area) const { return (area >= 0 && area < kNavAreaCount) ? areaCost_[area] : 1.0f; }

bool NavWorld::EnsureBaked() {
  std::vector<int> key;
  for (const Scene& s : world_.scenes())
    if (s.isLoaded) key.push_back(s.handle);
  if (data_ && key == sceneKey_) return true;
  sceneKey_ = key;
  const auto start = std::chrono::steady_clock::now();
  NavGeometry geometry = NavGeometry::Gather(world_);
  // A changed set of scenes may still give the same walkable geometry; then the mesh, the query
  // and the crowd with its agents' paths are kept.
  if (!data_ || data_->geometryHash() != geometry.Hash()) {
    try {
      data_ = NavMeshData::Bake(geometry, bakeSettings);
    } catch (const std::exception& e) {
      LogError(e.what());
      // Without data_ the stored scene key no longer counts, so the next call tries the bake
      // again.
      data_.reset();
      return false;
    }
    // The query and the crowd point into the old mesh, so both are made anew. The crowd keeps any
    // capacity it has grown to, with 64 as the least.
    dtFreeNavMeshQuery(query_);
    query_ = dtAllocNavMeshQuery();
    query_->init(data_->mesh(), kQueryNodes);
    RebuildCrowd(std::max(crowdCapacity_, 64));
  }
  lastBakeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return true;
}

void NavWorld::RebuildCrowd(int capacity) {
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  for (NavMeshObstacle* o : obstacles_) o->crowdIndex_ = -1;
  dtFreeCrowd(crowd_);
  crowd_ = dtAllocCrowd();
  crowdCapacity_ = capacity;
  crowd_->init(capacity, kMaxStandInRadius, data_->mesh());
  // Starts from Detour's defaults in slot 0, the slot ParamsOf selects, and samples fewer
  // velocities: 5 directions on 2 rings in a single pass.
  dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(0);
  p.velBias = 0.5f;
  p.adaptiveDivs = 5;
  p.adaptiveRings = 2;
  p.adaptiveDepth = 1;
  crowd_->setObstacleAvoidanceParams(0, &p);
  for (int i = 0; i < 4; ++i) *crowd_->getEditableFilter(i) = *filters_[i];
  for (NavMeshAgent* a : agents_) PlaceInCrowd(*a);
}

void NavWorld::Add(NavMeshAgent& a) {
  if (a.nav_) return;
  a.nav_ = this;
  agents_.push_back(&a);
  if (crowd_) PlaceInCrowd(a);
}

void NavWorld::Remove(NavMeshAgent& a) {
  if (a.nav_ != this) return;
  if (crowd_ && a.crowdIndex_ >= 0) crowd_->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.nav_ = nullptr;
  std::erase(agents_, &a);
}

void NavWorld::Add(NavMeshObstacle& o) {
  if (o.nav_) return;
  o.nav_ = this;
  o.stillFor_ = 0;
  o.lastPosition_ = Vec3(NAN);
  obstacles_.push_back(&o);
}

void NavWorld::Remove(NavMeshObstacle& o) {
  if (o.nav_ != this) return;
  if (crowd_ && o.crowdIndex_ >= 0) crowd_->removeAgent(o.crowdIndex_);
  if (data_ && o.carved_) data_->tileCache()->removeObstacle(o.carved_);
  o.crowdIndex_ = -1;
  o.carved_ = 0;
  o.nav_ = nullptr;
  std::erase(obstacles_, &o);
}

namespace {
// Animate passes these to the crowd every frame, so changes to the component's fields take effect
// on the next step. The ranges grow with the radius: 0.5 gives a neighbour range of 6 and a path
// optimization range of 15.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, int filter) {
  dtCrowdAgentParams p{};
  p.radius = std::max(a.radius, 0.01f);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(a.speed, 0.0f);
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                  DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = static_cast<unsigned char>(filter);
  return p;
}
}  // namespace

// Puts the agent on the nearest polygon its areas allow, within 2 units on each axis of its feet.
// It returns false when there is none, and Animate tries again each frame.
bool NavWorld::PlaceInCrowd(NavMeshAgent& a) {
  if (!crowd_) return false;
  const Vec3 pos = a.transform()->position() - Vec3(0, a.baseOffset, 0);
  const float ext[3] = {2.0f, 2.0f, 2.0f};
  dtPolyRef ref = 0;
  float nearest[3];
  query_->findNearestPoly(&pos.x, ext, &Filter(a.areaMask), &ref, nearest);
  if (!ref) return false;
  const dtCrowdAgentParams p = ParamsOf(a, FilterIndex(a.areaMask));
  const int idx = crowd_->addAgent(nearest, &p);
  if (idx < 0) {  // the crowd is full: it grows, and everyone is placed again
    // RebuildCrowd calls back into this method for every registered agent, this one included, so
    // its index shows whether it found a place. A 65th entry in a crowd of 64 leads to a capacity
    // of 128.
    RebuildCrowd(crowdCapacity_ * 2);
    return a.crowdIndex_ >= 0;
  }
  a.crowdIndex_ = idx;
  // This is the object's own position, not the snapped one, so Animate does not take the placement
  // for a move by other code.
  a.lastWritten_ = pos + Vec3(0, a.baseOffset, 0);
  // A new crowd slot has no target, so the destination is requested again, with both flags cleared
  // first.
  if (a.requested_ || a.hasTarget_) {
    a.requested_ = false;
    a.hasTarget_ = false;
    a.SetDestination(a.requestedTarget_);
  }
  return true;
}

namespace {
// Puts an agent where other code moved its object: along the surface for a step, anew for a
// jump (a warp of the transform), keeping its destination.
void Follow(dtCrowd& crowd, dtNavMeshQuery& query, const dtQueryFilter& filter, int idx, const Vec3& pos) {
  dtCrowdAgent* ag = crowd.getEditableAgent(idx);
  if (!ag || !ag->active) return;
  const Vec3 from = V(ag->npos);
  const float dx = pos.x - from.x, dz = pos.z - from.z;
  // Squared horizontal distance, so the limit is 2 units: an offset of (1.5, 1.0) gives 3.25 and
  // slides along the surface.
  if (dx * dx + dz * dz < 4.0f) {
    ag->corridor.movePosition(&pos.x, &query, &filter);
    const Vec3 got = V(ag->corridor.getPos());
    // The slide can stop at a wall or mesh edge. Ending 0.5 or more short of the wanted spot
    // counts as a jump and falls through to the new placement below.
    if (glm::length(Vec3(got.x - pos.x, 0, got.z - pos.z)) < 0.5f) {
      ag->npos[0] = got.x, ag->npos[1] = got.y, ag->npos[2] = got.z;
      return;
    }
  }
  const float ext[3] = {2.0f, 2.0f, 2.0f};
  dtPolyRef ref = 0;
  float nearest[3];
  query.findNearestPoly(&pos.x, ext, &filter, &ref, nearest);
  if (!ref) return;
  // The corridor shrinks to the one polygon under the agent and its old path is gone, which is why
  // a position target is requested again below. An agent held by a velocity request has no such
  // target and is left alone.
  ag->corridor.reset(ref, nearest);
  ag->boundary.reset();
  ag->partial = false;
  dtVcopy(ag->npos, nearest);
  ag->topologyOptTime = 0;
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID || ag->targetState == DT_CROWDAGENT_TARGET_FAILED)
    crowd.requestMoveTarget(idx, ag->targetRef, ag->targetPos);
}
}  // namespace

void NavWorld::StepObstacles(float dt) {
  dtTileCache* cache = data_->tileCache();
  for (NavMeshObstacle* o : obstacles_) {
    const Transform& t = *o->transform();
    const Vec3 scale = t.lossyScale();
    const Vec3 c = t.TransformPoint(o->center);
    const float yaw = Yaw(t);
    // Comparisons with NaN are false, so without the isnan test a new obstacle would count as
    // already at rest.
    if (std::isnan(o->lastPosition_.x) || glm::length(c - o->lastPosition_) > 1e-4f)
      o->stillFor_ = 0;
    else
      o->stillFor_ += dt;
    o->lastPosition_ = c;
    const bool box = o->shape == NavMeshObstacleShape::Box;
    // For a cylinder, x holds the radius under the wider horizontal scale and y half the height.
    // Radius 0.5 at scale (2, 1, 3) gives x = 1.5.
    const Vec3 half = box ? glm::abs(o->size * scale) * 0.5f
                          : Vec3(o->radius * std::max(std::abs(scale.x), std::abs(scale.z)),
                                 o->height * std::abs(scale.y) * 0.5f, 0.0f);
    // A hole is withdrawn when carving is switched off, or when the obstacle has moved past its
    // threshold or turned more than 0.05 radians, about 3 degrees. It can be cut anew below once
    // the obstacle has been still long enough.
    if (o->carved_ && (!o->carving || glm::length(c - o->carvedAt_) > o->carveMoveThreshold ||
                       std::abs(yaw - o->carvedYaw_) > 0.05f)) {
      cache->removeObstacle(o->carved_);
      o->carved_ = 0;
    }
    if (o->carving && !o->carved_ && o->stillFor_ >= o->carveTimeToStationary) {
      dtObstacleRef ref = 0;
      dtStatus st;
      if (box) {
        const float hz = half.z;
        const float ext[3] = {half.x, half.y, hz};
        st = cache->addBoxObstacle(&c.x, ext, yaw, &ref);
      } else {
        // Detour places a cylinder by the centre of its base, but a box by its middle.
        const Vec3 base = c - Vec3(0, half.y, 0);
        st = cache->addObstacle(&base.x, half.x, half.y * 2.0f, &ref);
      }
      if (dtStatusSucceed(st) && ref) {
        o->carved_ = ref;
        o->carvedAt_ = c;
        o->carvedYaw_ = yaw;
      }
      // A full request queue or obstacle table: tried again next frame.
    }
    // While not cut out, a stand-in agent that the others steer around.
    if (o->carved_) {
      if (o->crowdIndex_ >= 0) crowd_->removeAgent(o->crowdIndex_);
      o->crowdIndex_ = -1;
      continue;
    }
    // A box is covered by the circle through its corners: half sizes 1 and 2 give about 2.24,
    // while 3 and 4 give 5 and are cut to 3, the largest radius the crowd was set up for.
    const float r = std::min(box ? std::sqrt(half.x * half.x + half.z * half.z) : half.x, kMaxStandInRadius);
    const Vec3 feet = c - Vec3(0, half.y, 0);
    if (o->crowdIndex_ < 0) {
      dtCrowdAgentParams p{};
      p.radius = r;
      p.height = std::max(half.y * 2.0f, 0.1f);
      p.collisionQueryRange = r;
      p.pathOptimizationRange = r;
      p.updateFlags = 0;
      // A full crowd returns -1, and the obstacle tries again next frame.
      o->crowdIndex_ = crowd_->addAgent(&feet.x, &p);
    } else if (o->stillFor_ == 0) {
      Follow(*crowd_, *query_, Filter(NavMesh::kAllAreas), o->crowdIndex_, feet);
    }
  }
}

void NavWorld::BeginFrame() {
  if (!bakeAtFrameStart_) return;
  // Cleared before the bake, so one request leads to one attempt here even if it fails.
  bakeAtFrameStart_ = false;
  EnsureBaked();
}

void NavWorld::Animate(float dt) {
  if (dt <= 0 || (agents_.empty() && obstacles_.empty())) return;
  if (!EnsureBaked()) return;
  StepObstacles(dt);
  // Runs after the obstacle requests are queued and before the crowd steps on the mesh.
  data_->tileCache()->update(dt, data_->mesh());

  std::vector<char> movedByOthers(agents_.size(), 0);
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (a.crowdIndex_ < 0 && !PlaceInCrowd(a)) continue;
    const int filter = FilterIndex(a.areaMask);
    const dtCrowdAgentParams p = ParamsOf(a, filter);
    crowd_->updateAgentParameters(a.crowdIndex_, &p);
    const Vec3 at = a.transform()->position();
    // The position differs from the one last stored here, so other code moved the object and the
    // crowd has to follow it.
    if (glm::length(at - a.lastWritten_) > 1e-4f) {
      movedByOthers[i] = 1;
      Follow(*crowd_, *query_, Filter(a.areaMask), a.crowdIndex_, at - Vec3(0, a.baseOffset, 0));
    }
    if (!a.hasTarget_) continue;
    // Standing within stopping distance (or told to stop): hold still, and walk on when pushed
    // away again.
    const float remaining = a.remainingDistance();
    const bool stop = a.isStopped || (a.stoppingDistance > 0 && !a.pathPending() && remaining <= a.stoppingDistance);
    if (stop && !a.holding_) {
      const float zero[3] = {0, 0, 0};
      crowd_->requestMoveVelocity(a.crowdIndex_, zero);
      a.holding_ = true;
    } else if (!stop && a.holding_ && (a.isStopped == false) &&
               remaining > a.stoppingDistance + std::max(0.1f, a.radius * 0.5f)) {
      a.holding_ = false;
      a.hasTarget_ = false;
      a.SetDestination(a.destination_);
    }
  }

  crowd_->update(dt, nullptr);

  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (a.crowdIndex_ < 0) continue;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    Transform& t = *a.transform();
    // The crowd step has moved this agent since the first Follow, so it is put back to where the
    // object stands.
    if (movedByOthers[i]) {
      // The other mover wins this frame: the agent stays where the body is.
      Follow(*crowd_, *query_, Filter(a.areaMask), a.crowdIndex_, t.position() - Vec3(0, a.baseOffset, 0));
      a.lastWritten_ = t.position();
    } else if (a.updatePosition) {
      const Vec3 p = V(ag->npos) + Vec3(0, a.baseOffset, 0);
      t.SetPosition(p);
      // Read back from the transform instead of reusing p, so a rounding difference is not
      // mistaken for outside movement.
      a.lastWritten_ = t.position();
    } else {
      a.lastWritten_ = t.position();
    }
    if (a.updateRotation) {
      const Vec3 v = V(ag->vel);
      // Below a horizontal speed of 0.1 the direction is mostly noise, so the heading is kept.
      if (v.x * v.x + v.z * v.z > 0.01f) {
        const float want = std::atan2(v.x, v.z);
        const float have = Yaw(t);
        // Takes the shorter way round: from -3.0 to 3.0 radians the difference of 6.0 becomes
        // about -0.28. The turn is then limited to angularSpeed degrees per second, and the new
        // rotation holds yaw only.
        float diff = std::remainder(want - have, 6.28318531f);
        const float step = glm::radians(a.angularSpeed) * dt;
        diff = std::clamp(diff, -step, step);
        t.SetRotation(glm::angleAxis(have + diff, Vec3(0, 1, 0)));
      }
    }
  }
  for (NavMeshObstacle* o : obstacles_) {
    if (o->crowdIndex_ < 0) continue;
    // Stand-ins stay where their obstacle is, whatever the crowd pushed.
    dtCrowdAgent* ag = crowd_->getEditableAgent(o->crowdIndex_);
    const Vec3 c = o->lastPosition_;
    const float hy = o->shape == NavMeshObstacleShape::Box ? std::abs(o->size.y * o->transform()->lossyScale().y) * 0.5f
                                                           : o->height * 0.5f;
    const Vec3 feet = c - Vec3(0, hy, 0);
    Follow(*crowd_, *query_, Filter(NavMesh::kAllAreas), o->crowdIndex_, feet);
    dtVset(ag->vel, 0, 0, 0);
  }
}

}  // namespace engine

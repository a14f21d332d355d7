#pragma once
// NavWorld: the navigation of one World, a subsystem made on first use. It bakes the mesh of
// the loaded scenes' walkable static geometry as the first frame of a scene with navigation
// modifiers starts, or else when something first needs it after a scene load (an agent's
// step, a query), and bakes again only when the geometry's hash changed.
// Once a frame, after Update and the routines (the subsystems' animation hook, before
// LateUpdate): carving obstacles that moved or came to rest reach the tile cache, the mesh
// tiles they touch are rebuilt, the crowd takes where other code put its agents, steps, and
// writes their positions back. Game code uses NavMesh (nav_mesh.h) and the components.
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_bake.h"

class dtCrowd;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;

class NavWorld : public Subsystem {
 public:
  explicit NavWorld(World& world);
  ~NavWorld() override;

  static NavWorld& Of(World& world);    // creates it on first use
  static NavWorld* Find(World& world);  // null when nothing has used navigation yet

  void BeginFrame() override;
  void Animate(float dt) override;
  // Bakes when the next frame starts, if the loaded scenes changed (a scene with modifiers asks
  // this as it loads, so its mesh is ready before its first Update).
  void BakeAtNextFrame() { bakeAtFrameStart_ = true; }

  // Bakes now when the loaded scenes changed since the last bake; true when a mesh is ready.
  bool EnsureBaked();
  // Forgets the mesh: the next use bakes again (after static geometry was added at run time).
  void Invalidate() { sceneKey_.clear(); }
  const NavMeshData* data() const { return data_.get(); }
  dtNavMeshQuery* query() const { return query_; }
  dtCrowd* crowd() const { return crowd_; }
  // A query filter for these areas (bit N: area N), with the areas' costs.
  const dtQueryFilter& Filter(int areaMask);
  int FilterIndex(int areaMask) const;  // the crowd's filter of that mask
  void SetAreaCost(int area, float cost);
  float AreaCost(int area) const;

  // The bake of the next EnsureBaked (tests use a coarser or finer one).
  NavBakeSettings bakeSettings;
  double lastBakeSeconds = 0;  // wall-clock time of the last bake, for the logs and benchmarks

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;
  void Add(NavMeshAgent& a);
  void Remove(NavMeshAgent& a);
  void Add(NavMeshObstacle& o);
  void Remove(NavMeshObstacle& o);
  void RebuildCrowd(int capacity);
  bool PlaceInCrowd(NavMeshAgent& a);
  void StepObstacles(float dt);

  World& world_;
  std::unique_ptr<NavMeshData> data_;
  std::vector<int> sceneKey_;  // handles of the scenes the mesh was baked for
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  int crowdCapacity_ = 0;
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshObstacle*> obstacles_;
  std::vector<std::unique_ptr<dtQueryFilter>> filters_;  // by area mask 0..3
  float areaCost_[2] = {1.0f, 3.0f};
  bool bakeAtFrameStart_ = false;
};

}  // namespace engine

#pragma once
// NavMesh: queries of the current world's navigation mesh. The mesh is baked when first used
// after a scene load (see nav_world.h); every query first makes sure it is there. Area masks
// have bit N set for area N (NavArea); kAllAreas takes every area.
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct NavMeshHit {
  Vec3 position{0.0f};
  float distance = 0;  // metres from the query point
  int area = -1;       // the area of the polygon found
  bool hit = false;
};

struct NavMeshTriangulation {
  std::vector<Vec3> vertices;  // world metres
  std::vector<int> indices;    // three per triangle
  std::vector<int> areas;      // area per triangle
};

class NavMesh {
 public:
  static constexpr int kAllAreas = -1;

  // The mesh point nearest `point` within `maxDistance` metres on one of the masked areas.
  static bool SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, int areaMask = kAllAreas);
  // Every polygon of the mesh as triangles (empty when the world has no walkable geometry).
  static NavMeshTriangulation CalculateTriangulation();
  // The corners of the cheapest path between the mesh points nearest `from` and `to`
  // (within 2 m); false when either has none near. A target out of reach gives the path to
  // the nearest reachable point, and `complete` false.
  static bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                            int areaMask = kAllAreas, bool* complete = nullptr);
  // Walks the mesh surface from `from` towards `to`; true when a wall or an area outside the
  // mask stops it, with `hit` where.
  static bool Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit, int areaMask = kAllAreas);
  // How much a metre of an area costs in paths (Walkable 1, Road 3 unless set).
  static float GetAreaCost(int area);
  static void SetAreaCost(int area, float cost);
  // Bakes the current world's mesh now if it is not there (it is otherwise baked on first use).
  static bool Bake();
};

}  // namespace engine

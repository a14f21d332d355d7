#pragma once
// The navigation bake: Recast turns the walkable geometry into tile layers that Detour's tile
// cache keeps, so obstacles can be cut into the mesh at run time; the Detour mesh is built
// from those layers. The agent the mesh is baked for is a person's size.
#include <memory>
#include <string>

#include "engine/nav/nav_geometry.h"

class dtNavMesh;
class dtTileCache;
struct dtTileCacheAlloc;
struct dtTileCacheCompressor;
struct dtTileCacheMeshProcess;

namespace engine {

struct NavBakeSettings {
  float cellSize = 0.3f;     // metres across a cell
  float cellHeight = 0.2f;   // metres
  float agentRadius = 0.3f;  // metres kept clear of walls
  float agentHeight = 2.0f;  // metres of headroom
  float agentClimb = 0.4f;   // highest step, metres
  float agentSlope = 45.0f;  // steepest walkable slope, degrees
  int tileSize = 64;         // cells along a tile's side
  int maxObstacles = 512;
};

class NavMeshData {
 public:
  ~NavMeshData();
  // Bakes the geometry; an empty geometry gives an empty mesh (every query misses).
  static std::unique_ptr<NavMeshData> Bake(const NavGeometry& geometry, const NavBakeSettings& settings = {});

  dtNavMesh* mesh() const { return mesh_; }
  dtTileCache* tileCache() const { return cache_; }
  const NavBakeSettings& settings() const { return settings_; }
  int tileCount() const { return tiles_; }
  uint64_t geometryHash() const { return hash_; }
  // Polygon areas are stored as NavArea and polygon flags as 1 << area, so a query's area
  // mask is its include flags.

 private:
  NavMeshData() = default;
  dtNavMesh* mesh_ = nullptr;
  dtTileCache* cache_ = nullptr;
  std::unique_ptr<dtTileCacheAlloc> alloc_;
  std::unique_ptr<dtTileCacheCompressor> compressor_;
  std::unique_ptr<dtTileCacheMeshProcess> process_;
  NavBakeSettings settings_;
  int tiles_ = 0;
  uint64_t hash_ = 0;
};

}  // namespace engine

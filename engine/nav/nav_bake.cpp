/*
 * Bakes world triangles into a Detour tile cache and the navigation mesh built from it. Bake sorts
 * the triangles into square tiles, marks each as walkable or not by its slope, and rasterises the
 * tiles on several threads into compressed-layer blobs. The calling thread then adds the blobs to
 * the cache and builds the mesh tiles, in tile order. Areas travel through Recast as codes and are
 * turned back into area numbers and flags as the polygons are made.
 */
#include "engine/nav/nav_bake.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "engine/nav/nav_mesh_modifier.h"

namespace engine {

namespace {

// Recast keeps the larger area code where two surfaces meet within a step, so the pavement's
// code is the larger: a crossing laid on a road stays walkable.
unsigned char RecastCode(int area) { return static_cast<unsigned char>(RC_WALKABLE_AREA - area); }
// The inverse of RecastCode. With RC_WALKABLE_AREA at 63, area 0 travels as 63 and area 2 as 61;
// code 0 stays free for RC_NULL_AREA, the unwalkable one.
int AreaOfCode(unsigned char code) { return RC_WALKABLE_AREA - code; }

// Layers are small and kept in memory as they are; nothing to gain from packing them.
struct PlainCompressor : dtTileCacheCompressor {
  // Exact, since the bytes are only copied.
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, bufferSize);
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    // Refuses a buffer that is too small rather than cutting the layer short.
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, compressedSize);
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// Polygons leave the tile cache with their area codes; they get their NavArea and flags here.
struct AreaProcess : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i) {
      const int area = std::clamp(AreaOfCode(polyAreas[i]), 0, kNavAreaCount - 1);
      polyAreas[i] = static_cast<unsigned char>(area);
      // One bit per area, so a query filter can include or exclude areas by mask: area 2 gets flag
      // 4. The flags have 16 bits, which limits the area numbers to 0 to 15.
      polyFlags[i] = static_cast<unsigned short>(1u << area);
    }
  }
};

// Rounds up to a power of two: 5 gives 8, 8 stays 8, and anything below 1 gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
// Rounds down: 8 gives 3, 9 also gives 3, and 1 gives 0.
int Log2(int v) {
  int r = 0;
  while ((1 << (r + 1)) <= v) ++r;
  return r;
}

constexpr int kMaxLayers = 8;  // stacked walkable surfaces in one tile (ground, roofs, decks)

}  // namespace

// This body runs before the members are destroyed, so the allocator, compressor and process that
// the cache points to still exist. It also cleans up when Bake throws halfway; both calls accept
// null.
NavMeshData::~NavMeshData() {
  dtFreeTileCache(cache_);
  dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMeshData> NavMeshData::Bake(const NavGeometry& geometry, const NavBakeSettings& s) {
  std::unique_ptr<NavMeshData> data(new NavMeshData());
  data->settings_ = s;
  data->hash_ = geometry.Hash();
  // The cache keeps plain pointers to these three, so they are owned by the result and live as
  // long as it does.
  data->alloc_ = std::make_unique<dtTileCacheAlloc>();
  data->compressor_ = std::make_unique<PlainCompressor>();
  data->process_ = std::make_unique<AreaProcess>();

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  // Rounded against the agent: height and radius up, climb down. With cells 0.2 wide and 0.15
  // high, a radius of 0.5 becomes 3 cells and a climb of 0.4 becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSize;
  // Each tile is rasterised with a margin, so that erosion and neighbour links at its edge see the
  // ground beyond it. A radius of 3 cells gives a border of 6, and a tile of 48 cells is then
  // worked on as 60.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;

  // An empty world still gets a mesh of one tile, so queries run and simply miss.
  Vec3 bmin = geometry.empty() ? Vec3(0.0f) : geometry.boundsMin;
  Vec3 bmax = geometry.empty() ? Vec3(1.0f) : geometry.boundsMax;
  const float tileWorld = s.tileSize * s.cellSize;
  // At least one tile, also for geometry with no extent along an axis. With tiles 9.6 wide, a
  // world 100 wide takes 11.
  const int tw = std::max(1, static_cast<int>(std::ceil((bmax.x - bmin.x) / tileWorld)));
  const int th = std::max(1, static_cast<int>(std::ceil((bmax.z - bmin.z) / tileWorld)));

  dtTileCacheParams tcp{};
  std::memcpy(tcp.orig, &bmin.x, sizeof(float) * 3);
  tcp.cs = cfg.cs;
  tcp.ch = cfg.ch;
  tcp.width = cfg.tileSize;
  tcp.height = cfg.tileSize;
  // The tile cache takes these three in world units, unlike rcConfig, which counts cells.
  tcp.walkableHeight = s.agentHeight;
  tcp.walkableRadius = s.agentRadius;
  tcp.walkableClimb = s.agentClimb;
  tcp.maxSimplificationError = cfg.maxSimplificationError;
  tcp.maxTiles = tw * th * kMaxLayers;
  tcp.maxObstacles = s.maxObstacles;
  data->cache_ = dtAllocTileCache();
  if (!data->cache_ ||
      dtStatusFailed(data->cache_->init(&tcp, data->alloc_.get(), data->compressor_.get(), data->process_.get())))
    throw std::runtime_error("navigation: the tile cache could not be set up");

  dtNavMeshParams nmp{};
  // The same origin as the tile cache, so that tile coordinates mean the same place in both.
  std::memcpy(nmp.orig, &bmin.x, sizeof(float) * 3);
  nmp.tileWidth = tileWorld;
  nmp.tileHeight = tileWorld;
  // A 32-bit polygon reference is shared by tile, polygon and salt bits, and Detour wants at least
  // 10 for the salt, which leaves 22. A grid of 11 by 11 tiles has 968 layers at most, rounded up
  // to 1024: 10 tile bits, and 12 bits or 4096 polygons per tile. The cap of 14 keeps 256 polygons
  // per tile.
  const int tileBits = std::min(Log2(NextPow2(tw * th * kMaxLayers)), 14);
  nmp.maxTiles = 1 << tileBits;
  nmp.maxPolys = 1 << (22 - tileBits);
  data->mesh_ = dtAllocNavMesh();
  if (!data->mesh_ || dtStatusFailed(data->mesh_->init(&nmp)))
    throw std::runtime_error("navigation: the mesh could not be set up");

  // Triangles by the tiles they cover, so each tile rasterises only its own.
  const int border = cfg.borderSize;
  const float pad = border * cfg.cs;
  std::vector<std::vector<int>> byTile(static_cast<size_t>(tw * th));
  const float* v = geometry.vertices.data();
  for (size_t t = 0; t < geometry.triangleCount(); ++t) {
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (int k = 0; k < 3; ++k) {
      const float* p = v + geometry.triangles[t * 3 + k] * 3;
      lo[0] = std::min(lo[0], p[0]), hi[0] = std::max(hi[0], p[0]);
      lo[1] = std::min(lo[1], p[2]), hi[1] = std::max(hi[1], p[2]);
    }
    // Widened by the border, so a triangle near an edge also goes to the neighbour whose margin it
    // touches. With tiles of 9.6 and a pad of 1.2, one spanning 9.0 to 9.5 lands in tiles 0 and 1.
    // The clamp catches the pad reaching outside the grid.
    const int x0 = std::clamp(static_cast<int>(std::floor((lo[0] - pad - bmin.x) / tileWorld)), 0, tw - 1);
    const int x1 = std::clamp(static_cast<int>(std::floor((hi[0] + pad - bmin.x) / tileWorld)), 0, tw - 1);
    const int z0 = std::clamp(static_cast<int>(std::floor((lo[1] - pad - bmin.z) / tileWorld)), 0, th - 1);
    const int z1 = std::clamp(static_cast<int>(std::floor((hi[1] + pad - bmin.z) / tileWorld)), 0, th - 1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) byTile[z * tw + x].push_back(static_cast<int>(t));
  }
  // Walkable by slope, in the area of its collider; too steep is no area at all.
  std::vector<unsigned char> codes(geometry.triangleCount());
  const float walkableY = std::cos(s.agentSlope * 3.14159265f / 180.0f);
  for (size_t t = 0; t < codes.size(); ++t) {
    const float* a = v + geometry.triangles[t * 3] * 3;
    const float* b = v + geometry.triangles[t * 3 + 1] * 3;
    const float* c = v + geometry.triangles[t * 3 + 2] * 3;
    const Vec3 n = glm::cross(Vec3(b[0] - a[0], b[1] - a[1], b[2] - a[2]), Vec3(c[0] - a[0], c[1] - a[1], c[2] - a[2]));
    const float len = glm::length(n);
    // For a 45 degree limit the normal's y must exceed about 0.707. Triangles facing down or
    // without surface fail too. A null triangle is still rasterised, so walls and steep slopes
    // keep blocking.
    codes[t] = (len > 0 && n.y / len > walkableY) ? RecastCode(geometry.areas[t]) : RC_NULL_AREA;
  }

  // Tiles are rasterised into layers side by side on a few threads; the layers join the
  // tile cache, and the mesh tiles are built from them, in tile order on this thread.
  struct TileOut {
    bool ok = true;
    std::vector<std::pair<unsigned char*, int>> layers;
  };
  std::vector<TileOut> out(static_cast<size_t>(tw * th));
  const int nverts = static_cast<int>(geometry.vertices.size() / 3);
  // Runs on several threads at once: it writes only to its own tile's slot in out and otherwise
  // reads shared data that no longer changes, so no lock is needed. ctx, tris and areas belong to
  // the calling thread and are reused from tile to tile.
  auto bakeTile = [&](int tx, int ty, rcContext& ctx, std::vector<int>& tris, std::vector<unsigned char>& areas) {
    TileOut& result = out[ty * tw + tx];
    const std::vector<int>& mine = byTile[ty * tw + tx];
    rcConfig tc = cfg;
    tc.bmin[0] = bmin.x + tx * tileWorld - pad;
    tc.bmin[1] = bmin.y;
    tc.bmin[2] = bmin.z + ty * tileWorld - pad;
    tc.bmax[0] = bmin.x + (tx + 1) * tileWorld + pad;
    tc.bmax[1] = bmax.y;
    tc.bmax[2] = bmin.z + (ty + 1) * tileWorld + pad;
    tris.clear();
    areas.clear();
    for (int t : mine) {
      tris.insert(tris.end(), geometry.triangles.begin() + t * 3, geometry.triangles.begin() + t * 3 + 3);
      areas.push_back(codes[t]);
    }
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
    bool ok = solid && chf && lset &&
              rcCreateHeightfield(&ctx, *solid, tc.width, tc.height, tc.bmin, tc.bmax, tc.cs, tc.ch) &&
              rcRasterizeTriangles(&ctx, geometry.vertices.data(), nverts, tris.data(), areas.data(),
                                   static_cast<int>(areas.size()), *solid, tc.walkableClimb);
    if (ok) {
      // This filter can make low steps walkable again, so it runs before the ledge and headroom
      // filters, which may then still rule those spans out.
      rcFilterLowHangingWalkableObstacles(&ctx, tc.walkableClimb, *solid);
      rcFilterLedgeSpans(&ctx, tc.walkableHeight, tc.walkableClimb, *solid);
      rcFilterWalkableLowHeightSpans(&ctx, tc.walkableHeight, *solid);
      ok = rcBuildCompactHeightfield(&ctx, tc.walkableHeight, tc.walkableClimb, *solid, *chf) &&
           rcErodeWalkableArea(&ctx, tc.walkableRadius, *chf);
      // Marked after erosion, and only spans that are still walkable change, so a volume can
      // rename ground but not open up a wall. Where volumes overlap, the later one wins.
      for (const NavGeometry::Volume& v : geometry.volumes) {
        if (!ok) break;
        if (v.max.x < tc.bmin[0] || v.min.x > tc.bmax[0] || v.max.z < tc.bmin[2] || v.min.z > tc.bmax[2]) continue;
        rcMarkBoxArea(&ctx, &v.min.x, &v.max.x, RecastCode(v.area), *chf);
      }
      ok = ok && rcBuildHeightfieldLayers(&ctx, *chf, tc.borderSize, tc.walkableHeight, *lset);
    }
    // ok is tested first because lset may be null after a failed allocation. Layers beyond
    // kMaxLayers are dropped, which keeps within the tile count given to the cache.
    for (int i = 0; ok && i < std::min(lset->nlayers, kMaxLayers); ++i) {
      const rcHeightfieldLayer& layer = lset->layers[i];
      dtTileCacheLayerHeader header{};
      header.magic = DT_TILECACHE_MAGIC;
      header.version = DT_TILECACHE_VERSION;
      header.tx = tx;
      header.ty = ty;
      header.tlayer = i;
      std::memcpy(header.bmin, layer.bmin, sizeof(header.bmin));
      std::memcpy(header.bmax, layer.bmax, sizeof(header.bmax));
      // Sizes are stored in one byte each, so a tile can be at most 255 cells wide. The y of a
      // layer runs along world z.
      header.width = static_cast<unsigned char>(layer.width);
      header.height = static_cast<unsigned char>(layer.height);
      header.minx = static_cast<unsigned char>(layer.minx);
      header.maxx = static_cast<unsigned char>(layer.maxx);
      header.miny = static_cast<unsigned char>(layer.miny);
      header.maxy = static_cast<unsigned char>(layer.maxy);
      header.hmin = static_cast<unsigned short>(layer.hmin);
      header.hmax = static_cast<unsigned short>(layer.hmax);
      unsigned char* tile = nullptr;
      int tileBytes = 0;
      PlainCompressor plain;
      if (dtStatusFailed(dtBuildTileCacheLayer(&plain, &header, layer.heights, layer.areas, layer.cons, &tile,
                                               &tileBytes)))
        ok = false;
      else
        result.layers.push_back({tile, tileBytes});
    }
    // Reached on success and failure alike; the layers were copied into their blobs above. Blobs
    // finished before a failure stay in result and are freed by the collecting loop.
    rcFreeHeightfieldLayerSet(lset);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightField(solid);
    result.ok = ok;
  };

  std::vector<int> jobs;
  // Tiles without triangles are skipped. Index i stands for column i % tw and row i / tw: with 11
  // columns, 25 is tile 3, 2.
  for (int i = 0; i < tw * th; ++i)
    if (!byTile[i].empty()) jobs.push_back(i);
  std::atomic<size_t> nextJob{0};
  auto worker = [&] {
    rcContext ctx(false);
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // fetch_add hands out each job once, so a thread with quick tiles simply takes more of them.
    for (size_t j; (j = nextJob.fetch_add(1)) < jobs.size();) bakeTile(jobs[j] % tw, jobs[j] / tw, ctx, tris, areas);
  };
  // hardware_concurrency may return 0 when it is unknown, hence the lower bound.
  const int threads = static_cast<int>(std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8));
  std::vector<std::thread> pool;
  // Starts at 1 because this thread works too: 8 threads and 3 jobs start only 2 more.
  for (int i = 1; i < std::min<int>(threads, static_cast<int>(jobs.size())); ++i) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();

  bool failed = false;
  int failedTile = 0;
  for (int job : jobs) {
    TileOut& t = out[job];
    for (auto& [bytes, size] : t.layers) {
      // Each blob ends up either owned by the cache, which frees it through the flag, or freed
      // here. After the first failure the loop goes on just to free the rest, and the tile
      // reported is the first in tile order, whichever thread finished first.
      if (failed || !t.ok ||
          dtStatusFailed(data->cache_->addTile(bytes, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
        dtFree(bytes), t.ok = false;
    }
    if (!t.ok && !failed) failed = true, failedTile = job;
  }
  if (failed)
    throw std::runtime_error("navigation: the bake failed in tile " + std::to_string(failedTile % tw) + ", " +
                             std::to_string(failedTile / tw));
  for (int job : jobs) {
    if (dtStatusFailed(data->cache_->buildNavMeshTilesAt(job % tw, job / tw, data->mesh_)))
      throw std::runtime_error("navigation: the mesh of tile " + std::to_string(job % tw) + ", " +
                               std::to_string(job / tw) + " could not be built");
    // Counts grid tiles that hold geometry, not their layers.
    ++data->tiles_;
  }
  return data;
}

}  // namespace engine

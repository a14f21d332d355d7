/*
 * Answers navigation questions about the current world through Detour. Each mesh query goes
 * through Ready, which bakes the mesh if needed, then snaps its points to the nearest polygon the
 * area mask allows and works from there. Results are reset before anything can fail, so a caller
 * never reads leftovers from an earlier query. The area costs are kept by the world's NavWorld and
 * are reached without a bake.
 */
#include "engine/nav/nav_mesh.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cmath>

#include "engine/nav/nav_world.h"

namespace engine {

namespace {
Vec3 V(const float* p) { return Vec3(p[0], p[1], p[2]); }

// Null means there is no current world or EnsureBaked failed; callers then return their empty
// result.
NavWorld* Ready() {
  World* w = World::CurrentOrNull();
  if (!w) return nullptr;
  NavWorld& nav = NavWorld::Of(*w);
  return nav.EnsureBaked() ? &nav : nullptr;
}

int AreaOfPoly(const dtNavMesh& mesh, dtPolyRef ref) {
  unsigned char area = 0;
  return dtStatusSucceed(mesh.getPolyArea(ref, &area)) ? area : -1;
}
}  // namespace

bool NavMesh::Bake() { return Ready() != nullptr; }

bool NavMesh::SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
  hit = NavMeshHit{};
  NavWorld* nav = Ready();
  // Written as a negated comparison so that a NaN distance is refused along with zero and negative
  // ones.
  if (!nav || !(maxDistance > 0)) return false;
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour reports success even when no polygon lies in the search box, so the reference must be
  // checked as well as the status.
  if (dtStatusFailed(nav->query()->findNearestPoly(&point.x, ext, &nav->Filter(areaMask), &ref, nearest)) || !ref)
    return false;
  const float d = glm::length(V(nearest) - point);
  // The search covers a box, whose corners reach further than maxDistance. With a limit of 2, a
  // point 1.5 m off in both x and z is found but lies 2.12 m away, and is refused here.
  if (d > maxDistance) return false;
  hit.position = V(nearest);
  hit.distance = d;
  hit.area = AreaOfPoly(*nav->data()->mesh(), ref);
  hit.hit = true;
  return true;
}

NavMeshTriangulation NavMesh::CalculateTriangulation() {
  NavMeshTriangulation out;
  NavWorld* nav = Ready();
  if (!nav) return out;
  const dtNavMesh& mesh = *nav->data()->mesh();
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header) continue;
    // Polygon indices count from the start of their own tile, so they are shifted by the vertices
    // already gathered.
    const int base = static_cast<int>(out.vertices.size());
    for (int v = 0; v < tile->header->vertCount; ++v) out.vertices.push_back(V(tile->verts + v * 3));
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      // Off-mesh connections are links between two points, with no surface to triangulate.
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      // Polygons are convex, so a fan from the first vertex covers them: five vertices give
      // (0,1,2), (0,2,3) and (0,3,4).
      for (int k = 2; k < poly.vertCount; ++k) {
        out.indices.insert(out.indices.end(), {base + poly.verts[0], base + poly.verts[k - 1], base + poly.verts[k]});
        out.areas.push_back(poly.getArea());
      }
    }
  }
  return out;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners, int areaMask,
                            bool* complete) {
  corners.clear();
  if (complete) *complete = false;
  NavWorld* nav = Ready();
  if (!nav) return false;
  dtNavMeshQuery& q = *nav->query();
  const dtQueryFilter& filter = nav->Filter(areaMask);
  const float ext[3] = {2.0f, 2.0f, 2.0f};
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  q.findNearestPoly(&from.x, ext, &filter, &startRef, start);
  q.findNearestPoly(&to.x, ext, &filter, &endRef, end);
  // The statuses of the two searches are not needed: a reference left at 0 already tells that
  // nothing was found.
  if (!startRef || !endRef) return false;
  constexpr int kMaxPolys = 1024;
  dtPolyRef polys[kMaxPolys];
  int npolys = 0;
  const dtStatus st = q.findPath(startRef, endRef, start, end, &filter, polys, &npolys, kMaxPolys);
  if (dtStatusFailed(st) || npolys == 0) return false;
  float target[3];
  dtVcopy(target, end);
  // When the path stops short of the target's polygon, the end point is pulled onto the last
  // polygon reached, so that the corners end inside the corridor.
  if (polys[npolys - 1] != endRef) q.closestPointOnPoly(polys[npolys - 1], end, target, nullptr);
  constexpr int kMaxCorners = 1024;
  std::vector<float> straight(kMaxCorners * 3);
  int n = 0;
  // Pulls the polygon corridor tight into corner points, start and target included.
  q.findStraightPath(start, target, polys, npolys, straight.data(), nullptr, nullptr, &n, kMaxCorners);
  for (int i = 0; i < n; ++i) corners.push_back(V(&straight[i * 3]));
  if (complete) *complete = polys[npolys - 1] == endRef && !dtStatusDetail(st, DT_PARTIAL_RESULT);
  return !corners.empty();
}

bool NavMesh::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit, int areaMask) {
  hit = NavMeshHit{};
  NavWorld* nav = Ready();
  if (!nav) return false;
  dtNavMeshQuery& q = *nav->query();
  const dtQueryFilter& filter = nav->Filter(areaMask);
  const float ext[3] = {2.0f, 2.0f, 2.0f};
  dtPolyRef startRef = 0;
  float start[3];
  q.findNearestPoly(&from.x, ext, &filter, &startRef, start);
  // With no mesh near the start the ray counts as blocked on the spot: distance 0 and area -1.
  if (!startRef) {
    hit.position = from;
    hit.hit = true;
    return true;
  }
  float t = 0, normal[3];
  dtPolyRef path[256];
  int n = 0;
  q.raycast(startRef, start, &to.x, &filter, &t, normal, path, &n, 256);
  const Vec3 s = V(start);
  // Detour sets t to a huge value when the ray meets no wall, and otherwise to the fraction
  // covered. From x = 0 to x = 10, t = 0.25 puts the hit at x = 2.5.
  if (t > 1.0f) {  // reached `to` unhindered
    hit.position = to;
    // Measured from the snapped start, not from `from`. `hit.hit` stays false.
    hit.distance = glm::length(to - s);
    return false;
  }
  hit.position = s + (to - s) * t;
  hit.distance = glm::length(hit.position - s);
  // The last polygon visited is the one the ray was in when it stopped.
  hit.area = n > 0 ? AreaOfPoly(*nav->data()->mesh(), path[n - 1]) : -1;
  hit.hit = true;
  return true;
}

float NavMesh::GetAreaCost(int area) {
  World* w = World::CurrentOrNull();
  // 1 is the neutral cost, returned when no world exists.
  return w ? NavWorld::Of(*w).AreaCost(area) : 1.0f;
}

void NavMesh::SetAreaCost(int area, float cost) {
  if (World* w = World::CurrentOrNull()) NavWorld::Of(*w).SetAreaCost(area, cost);
}

}  // namespace engine

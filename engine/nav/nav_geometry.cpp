/*
 * Turns a world's static colliders into the flat triangle arrays the navigation bake takes. Gather
 * walks the colliders, asks NavMeshModifier for each one's area, and passes boxes, spheres and
 * capsules to AddBox and mesh triangles straight to AddTriangle, which AddBox also ends in.
 * Vertices, triangles, areas and bounds therefore grow together in one place. Modifier volumes are
 * collected last and sorted, and Hash then digests the result.
 */
#include "engine/nav/nav_geometry.h"

#include <algorithm>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/nav/nav_mesh_modifier_volume.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision_mesh.h"

namespace engine {

namespace {
// FNV-1a over raw bytes. Passing the previous result as `h` chains several buffers into one hash,
// and zero bytes leave `h` as it was.
uint64_t Fnv(uint64_t h, const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
}  // namespace

uint64_t NavGeometry::Hash() const {
  uint64_t h = 1469598103934665603ull;
  h = Fnv(h, vertices.data(), vertices.size() * sizeof(float));
  h = Fnv(h, triangles.data(), triangles.size() * sizeof(int));
  h = Fnv(h, areas.data(), areas.size());
  // Hashed field by field, so that only these three values count. The order of the volumes changes
  // the hash too.
  for (const Volume& v : volumes) {
    h = Fnv(h, &v.min, sizeof v.min);
    h = Fnv(h, &v.max, sizeof v.max);
    h = Fnv(h, &v.area, sizeof v.area);
  }
  return h;
}

void NavGeometry::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, int area) {
  // Three floats make a vertex, so 27 floats already stored give base 9 and indices 9, 10, 11.
  // Corners are not shared between triangles.
  const int base = static_cast<int>(vertices.size() / 3);
  for (const Vec3& v : {a, b, c}) {
    // The first vertex replaces the zero bounds; otherwise geometry lying between x = 10 and x =
    // 20 would get bounds stretched back to the origin.
    if (vertices.empty()) boundsMin = boundsMax = v;
    boundsMin = glm::min(boundsMin, v);
    boundsMax = glm::max(boundsMax, v);
    vertices.insert(vertices.end(), {v.x, v.y, v.z});
  }
  triangles.insert(triangles.end(), {base, base + 1, base + 2});
  areas.push_back(static_cast<unsigned char>(area));
}

void NavGeometry::AddBox(const Mat4& frame, const Vec3& center, const Vec3& size, int area) {
  const Vec3 h = size * 0.5f;
  Vec3 p[8];
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the signs: i = 5 (binary 101) is +x, -y, +z.
    const Vec3 local = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    p[i] = Vec3(frame * glm::vec4(local, 1.0f));
  }
  // Corner i has +x for bit 0, +y for bit 1, +z for bit 2; each face's corners run so that its
  // front faces out of the box.
  static const int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {1, 3, 7, 5},
                                  {0, 4, 6, 2}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  // Each quad is split along the diagonal from its first to its third corner, giving 12 triangles
  // a box.
  for (const auto& f : faces) {
    AddTriangle(p[f[0]], p[f[1]], p[f[2]], area);
    AddTriangle(p[f[0]], p[f[2]], p[f[3]], area);
  }
}

NavGeometry NavGeometry::Gather(World& world) {
  NavGeometry g;
  for (Collider* c : world.FindObjectsOfType<Collider>()) {
    // Whatever a rigidbody carries can move, so it stays out of the baked mesh.
    if (!c->enabled() || c->isTrigger() || c->attachedRigidbody()) continue;
    const int area = NavMeshModifier::AreaOf(*c->gameObject());
    if (area < 0) continue;
    const ColliderShape s = c->shape();
    const Mat4 frame = c->transform()->localToWorldMatrix();
    switch (s.kind) {
      case ColliderShape::Kind::Box: g.AddBox(frame, s.center, s.size, area); break;
      // A sphere goes in as its enclosing cube.
      case ColliderShape::Kind::Sphere: g.AddBox(frame, s.center, Vec3(2 * s.radius), area); break;
      case ColliderShape::Kind::Capsule: {
        Vec3 size(2 * s.radius);
        // The capsule becomes its enclosing box, long along its own axis. With radius 0.5, a
        // height of 2 gives 1 x 2 x 1, while a height of 0.3 is raised to 1, as a capsule is never
        // shorter than its two caps.
        size[s.direction] = std::max(s.height, 2 * s.radius);
        g.AddBox(frame, s.center, size, area);
        break;
      }
      case ColliderShape::Kind::Mesh:
        if (!s.mesh) break;
        for (const auto& t : s.mesh->triangles) {
          auto at = [&](int i) { return Vec3(frame * glm::vec4(s.mesh->vertices[i], 1.0f)); };
          g.AddTriangle(at(t[0]), at(t[1]), at(t[2]), area);
        }
        break;
    }
  }
  for (NavMeshModifierVolume* v : world.FindObjectsOfType<NavMeshModifierVolume>()) {
    if (!v->enabled()) continue;
    Volume vol;
    v->WorldBounds(vol.min, vol.max);
    vol.area = static_cast<int>(v->area);
    g.volumes.push_back(vol);
  }
  // Road (1) comes before Walkable (0); volumes of equal area keep the order they were found in.
  std::stable_sort(g.volumes.begin(), g.volumes.end(), [](const Volume& a, const Volume& b) { return a.area > b.area; });
  return g;
}

}  // namespace engine

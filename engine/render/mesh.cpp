/*
 * Builds triangle meshes and keeps their bounds and normals in step with the vertices. Each
 * generator appends positions, normals and texture coordinates together so the three arrays stay
 * parallel, adds indices that wind outwards, and ends in Finish for the name and bounds.
 * BuiltinMesh makes the default-sized shapes on demand and shares one instance per name. After
 * hand edits, RecalculateBounds leaves the version alone, whereas RecalculateNormals also marks
 * the mesh changed.
 */
#include "engine/render/mesh.h"

#include <atomic>
#include <map>
#include <mutex>

namespace engine {

namespace {
// Atomic, so meshes constructed on different threads still get distinct ids.
std::atomic<uint64_t> g_nextMeshId{1};
}

Mesh::Mesh() : id_(g_nextMeshId++) {}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  // Seeded from a real vertex: starting at zero would stretch the box of a mesh lying between y =
  // 5 and y = 6 down to the origin.
  Vec3 lo = vertices[0], hi = vertices[0];
  for (const Vec3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = {lo, hi};
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3(0.0f));
  // Leftover indices that make no full triangle are ignored: with 7 indices, t takes 0 and 3 and
  // stops at 6.
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Left unnormalised so that larger triangles weigh more in the sums below.
    Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);  // length = 2 × area
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  // Vertices that no valid triangle uses still hold zero here and come out pointing up.
  NormalizeNormals();
  MarkChanged();
}

void Mesh::NormalizeNormals() {
  for (Vec3& n : normals) {
    float len = glm::length(n);
    n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
  }
}

namespace primitives {

namespace {

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
  m->name = name;
  m->RecalculateBounds();
  return m;
}

// Adds the quad a-b-c-d as two triangles facing along cross(d - a, b - a).
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.triangles.insert(m.triangles.end(), {a, c, b, a, d, c});
}

}  // namespace

std::shared_ptr<Mesh> Box(const Vec3& size) {
  auto m = std::make_shared<Mesh>();
  const Vec3 h = size * 0.5f;
  // Each face: its normal and two in-plane axes u, v with cross(u, v) = normal.
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : faces) {
    const Vec3 n = f[0], u = f[1], v = f[2];
    // Every face gets four vertices of its own, because a shared corner could hold only one normal
    // and the edges would shade as rounded.
    uint32_t base = static_cast<uint32_t>(m->vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      // The bracket has ±1 on each axis, and h scales it per axis. For size (2, 4, 6), the first
      // corner of the +X face is (1, -1, 1) × (1, 2, 3) = (1, -2, 3).
      m->vertices.push_back((n + u * c[0] + v * c[1]) * h);
      m->normals.push_back(n);
      m->uv.push_back(Vec2((c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f));
    }
    // Corners run counter-clockwise about n (u then v), so cross(b - a, c - a) is along n.
    m->triangles.insert(m->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return Finish(m, "box");
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto m = std::make_shared<Mesh>();
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / rings;
    float theta = v * kPi;  // from the top (+Y) down
    // The last column repeats the first position with u = 1 instead of 0, so the texture does not
    // run backwards across the closing seam.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / segments;
      float phi = u * 2.0f * kPi;
      Vec3 n(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
      m->vertices.push_back(n * radius);
      m->normals.push_back(n);
      m->uv.push_back(Vec2(u, 1.0f - v));
    }
  }
  const uint32_t row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      uint32_t a = r * row + s, b = a + 1, c = a + row + 1, d = a + row;
      // Seen from outside, a (top left) → d (bottom left) → c → b runs counter-clockwise.
      if (r != 0) m->triangles.insert(m->triangles.end(), {a, d, b});
      // A pole row is one point repeated, so half of each cell there would have no area and is
      // skipped. The defaults give 24 × (2 × 16 - 2) = 720 triangles.
      if (r != rings - 1) m->triangles.insert(m->triangles.end(), {b, d, c});
    }
  return Finish(m, "sphere");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);  // rings per hemisphere
  // Keeps half from going negative, which would push the hemispheres through each other; at
  // exactly 2 × radius the shape is a sphere.
  height = std::max(height, 2.0f * radius);
  const float half = height * 0.5f - radius;  // centre of each hemisphere from the middle
  auto m = std::make_shared<Mesh>();
  // Latitude rows from the top pole to the bottom pole; the equator row is doubled so the
  // cylinder part joins the two hemispheres.
  std::vector<std::pair<float, float>> rows;  // (theta, y offset)
  // The first loop ends and the second begins at theta = π/2, with the same normals but different
  // offsets, so the strip between them is the straight wall. With rings = 8 that makes 18 rows.
  for (int r = 0; r <= rings; ++r) rows.push_back({0.5f * kPi * r / rings, half});
  for (int r = 0; r <= rings; ++r) rows.push_back({0.5f * kPi + 0.5f * kPi * r / rings, -half});
  for (size_t r = 0; r < rows.size(); ++r) {
    auto [theta, yOff] = rows[r];
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / segments;
      float phi = u * 2.0f * kPi;
      Vec3 n(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
      Vec3 p = n * radius + Vec3(0, yOff, 0);
      m->vertices.push_back(p);
      m->normals.push_back(n);
      // Taken from the height rather than the row number, so the texture is spread evenly along Y
      // from 0 at the bottom tip to 1 at the top.
      m->uv.push_back(Vec2(u, 0.5f + p.y / height));
    }
  }
  const uint32_t row = segments + 1;
  const int lastRow = static_cast<int>(rows.size()) - 1;
  for (int r = 0; r < lastRow; ++r)
    for (int s = 0; s < segments; ++s) {
      uint32_t a = r * row + s, b = a + 1, c = a + row + 1, d = a + row;
      if (r != 0) m->triangles.insert(m->triangles.end(), {a, d, b});
      if (r != lastRow - 1) m->triangles.insert(m->triangles.end(), {b, d, c});
    }
  return Finish(m, "capsule");
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  auto m = std::make_shared<Mesh>();
  const float h = height * 0.5f;
  // The side.
  for (int s = 0; s <= segments; ++s) {
    float u = static_cast<float>(s) / segments;
    float phi = u * 2.0f * kPi;
    Vec3 n(std::sin(phi), 0, std::cos(phi));
    // Top before bottom: the index arithmetic below relies on column s sitting at 2s and 2s + 1.
    for (float y : {h, -h}) {
      m->vertices.push_back(n * radius + Vec3(0, y, 0));
      m->normals.push_back(n);
      m->uv.push_back(Vec2(u, y > 0 ? 1.0f : 0.0f));
    }
  }
  for (int s = 0; s < segments; ++s) {
    uint32_t top0 = 2 * s, bot0 = top0 + 1, top1 = top0 + 2, bot1 = top0 + 3;
    m->triangles.insert(m->triangles.end(), {top0, bot0, top1, top1, bot0, bot1});
  }
  // The two caps: a centre and a ring each.
  for (float sign : {1.0f, -1.0f}) {
    const Vec3 n(0, sign, 0);
    // The caps repeat the rim positions because their normals point along Y, not outwards like
    // those of the side.
    uint32_t centre = static_cast<uint32_t>(m->vertices.size());
    m->vertices.push_back(Vec3(0, sign * h, 0));
    m->normals.push_back(n);
    m->uv.push_back(Vec2(0.5f));
    for (int s = 0; s <= segments; ++s) {
      float phi = 2.0f * kPi * s / segments;
      m->vertices.push_back(Vec3(std::sin(phi) * radius, sign * h, std::cos(phi) * radius));
      m->normals.push_back(n);
      m->uv.push_back(Vec2(0.5f + 0.5f * std::sin(phi), 0.5f + 0.5f * std::cos(phi)));
    }
    for (int s = 0; s < segments; ++s) {
      // The ring's closing vertex is a duplicate of its first, so b needs no wrap-around at the
      // last segment.
      uint32_t a = centre + 1 + s, b = a + 1;
      // The angle grows from +Z towards +X, so cross(a - centre, b - centre) points up:
      // the top cap takes (centre, a, b) and the bottom one (centre, b, a).
      if (sign > 0)
        m->triangles.insert(m->triangles.end(), {centre, a, b});
      else
        m->triangles.insert(m->triangles.end(), {centre, b, a});
    }
  }
  return Finish(m, "cylinder");
}

std::shared_ptr<Mesh> Plane(float width, float depth, int cells) {
  cells = std::max(cells, 1);
  auto m = std::make_shared<Mesh>();
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) {
      float u = static_cast<float>(x) / cells, v = static_cast<float>(z) / cells;
      m->vertices.push_back(Vec3((u - 0.5f) * width, 0, (v - 0.5f) * depth));
      m->normals.push_back(Vec3(0, 1, 0));
      m->uv.push_back(Vec2(u, v));
    }
  const uint32_t row = cells + 1;
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      // Rows are cells + 1 vertices long. With 10 cells, x = 2 and z = 1 give a = 13, b = 14, c =
      // 25, d = 24.
      uint32_t a = z * row + x, b = a + 1, c = a + row + 1, d = a + row;
      // cross(d - a, b - a) = (+Z) × (+X) = +Y.
      m->triangles.insert(m->triangles.end(), {a, d, b, b, d, c});
    }
  return Finish(m, "plane");
}

std::shared_ptr<Mesh> Quad(float width, float height) {
  auto m = std::make_shared<Mesh>();
  const float w = width * 0.5f, h = height * 0.5f;
  // The corners go round in the same order as the texture coordinates; AddQuad reverses that turn
  // so the faces agree with the −Z normals.
  m->vertices = {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};
  m->normals.assign(4, Vec3(0, 0, -1));
  m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // cross(+Y, +X) = −Z: a, c, b and a, d, c.
  AddQuad(*m, 0, 1, 2, 3);
  return Finish(m, "quad");
}

}  // namespace primitives

const std::vector<std::string>& BuiltinMeshNames() {
  // Keep in step with the chain in BuiltinMesh: the mesh codec builds its error message from this
  // list.
  static const std::vector<std::string> names = {"box", "sphere", "capsule", "cylinder", "plane", "quad"};
  return names;
}

std::shared_ptr<Mesh> BuiltinMesh(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<Mesh>> cache;
  // Held through lookup and construction, so two threads asking for the same name get the same
  // mesh. Callers share that object, and an edit by one shows for all.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<Mesh> m;
  if (name == "box") m = primitives::Box();
  else if (name == "sphere") m = primitives::Sphere();
  else if (name == "capsule") m = primitives::Capsule();
  else if (name == "cylinder") m = primitives::Cylinder();
  else if (name == "plane") m = primitives::Plane();
  else if (name == "quad") m = primitives::Quad();
  else return nullptr;
  // Reached only for known names, so a failed lookup adds nothing to the cache.
  cache[name] = m;
  return m;
}

}  // namespace engine

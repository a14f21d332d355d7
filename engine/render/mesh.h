#pragma once
// Mesh: triangles with per-vertex normals and texture coordinates, in the object's own space.
// Triangles wind so that cross(b - a, c - a) points out of the surface (along the normals).
// The primitive generators below build the shapes scenes name ("box", "sphere", ...).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  Vec3 extents() const { return (max - min) * 0.5f; }
};

class Mesh {
 public:
  Mesh();

  std::string name;
  std::string assetPath;  // content path of the mesh file it came from, if any
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;   // one per vertex, unit length
  std::vector<Vec2> uv;        // one per vertex (may be empty: all zero)
  std::vector<uint32_t> triangles;  // three vertex indices per triangle

  // Recomputes `bounds` from the vertices; call after editing them.
  void RecalculateBounds();
  // Area-weighted smooth normals from the triangles.
  void RecalculateNormals();
  // Scales every normal to unit length; one of zero length points straight up.
  void NormalizeNormals();
  // Call after any edit so the renderer uploads the mesh again.
  void MarkChanged() { ++version_; }

  const Bounds& bounds() const { return bounds_; }
  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  // Unique per mesh for the life of the process (GPU caches key on it, not the address).
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

 private:
  Bounds bounds_;
  uint64_t id_;
  uint64_t version_ = 1;
};

// Primitive shapes. Sizes in metres; segment counts are clamped to sensible minimums.
namespace primitives {
// An axis-aligned box centred on the origin; 24 vertices (flat faces), 12 triangles.
std::shared_ptr<Mesh> Box(const Vec3& size = Vec3(1.0f));
// A UV sphere centred on the origin; (segments + 1) × (rings + 1) vertices.
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// A capsule along Y centred on the origin, `height` tip to tip (at least 2 × radius).
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 8);
// A closed cylinder along Y centred on the origin.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// A flat plane on XZ facing +Y, centred on the origin, split into cells × cells squares.
std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int cells = 10);
// A 1 × 1 square on XY facing −Z (towards a camera that looks along +Z).
std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
}  // namespace primitives

// The shared primitive a scene names: "box" (1 m cube), "sphere" (1 m across), "capsule"
// (radius 0.5, 2 m tall), "cylinder" (radius 0.5, 2 m tall), "plane" (10 × 10 m), "quad"
// (1 × 1 m). Null for any other name.
std::shared_ptr<Mesh> BuiltinMesh(const std::string& name);
// The names BuiltinMesh knows, for messages.
const std::vector<std::string>& BuiltinMeshNames();

}  // namespace engine

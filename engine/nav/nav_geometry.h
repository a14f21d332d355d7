#pragma once
// The walkable static geometry of a world, as triangles for the navigation bake: every
// switched-on static collider (no body above it, not a trigger) on an active object, unless a
// NavMeshModifier leaves it out. Each triangle carries the area of its collider's modifier;
// area volumes come along.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class World;

struct NavGeometry {
  std::vector<float> vertices;      // x, y, z per vertex, world metres
  std::vector<int> triangles;       // three vertex indices per triangle
  std::vector<unsigned char> areas;  // area per triangle (NavArea)
  Vec3 boundsMin{0.0f}, boundsMax{0.0f};
  // Boxes that set the area of the surface inside them (NavMeshModifierVolume), the higher
  // areas first, so that a lower one laid over them wins.
  struct Volume {
    Vec3 min, max;
    int area;
  };
  std::vector<Volume> volumes;

  size_t triangleCount() const { return areas.size(); }
  bool empty() const { return areas.empty(); }
  // A hash of everything above, to know a bake again.
  uint64_t Hash() const;

  // Adds a triangle of world points; its front (b - a) x (c - a) faces up for a floor.
  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, int area);
  // Adds the six faces of a box given by its centre and full edge lengths in `frame`.
  void AddBox(const Mat4& frame, const Vec3& center, const Vec3& size, int area);

  static NavGeometry Gather(World& world);
};

}  // namespace engine

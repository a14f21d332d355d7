#pragma once
// A triangle mesh for static mesh colliders. In content it is JSON:
//   {"vertices": [[x, y, z], ...], "triangles": [[a, b, c], ...]}
// with triangle corners indexing the vertex list (metres, the object's own frame). A triangle
// [a, b, c] faces along (b - a) x (c - a), i.e. its corners run clockwise seen from the front;
// rays hit triangles from the front only.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"

namespace engine {

struct CollisionMesh {
  std::string path;  // content path it was loaded from, empty for meshes built in code
  std::vector<Vec3> vertices;
  std::vector<std::array<int, 3>> triangles;

  // Parses the JSON form; throws DataError naming `fileName` and what is wrong.
  static std::shared_ptr<CollisionMesh> Parse(const Json& document, const std::string& fileName);
  // Loads a content file through the JSON form (registered as the asset loader).
  static std::shared_ptr<CollisionMesh> Load(const std::string& contentPath);
};

}  // namespace engine

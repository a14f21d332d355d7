/*
 * Turns a JSON document into a collision mesh, checking each entry so that later users can index
 * the vertices directly. Load parses the file and hands it to Parse, which throws DataError naming
 * the file and the bad entry, and returns a mesh only when everything passed.
 */
#include "engine/physics/collision_mesh.h"

#include <cmath>

#include "engine/data/content.h"
#include "engine/data/scene_builder.h"

namespace engine {

std::shared_ptr<CollisionMesh> CollisionMesh::Parse(const Json& doc, const std::string& file) {
  if (!doc.is_object() || !doc.contains("vertices") || !doc.contains("triangles"))
    throw DataError(file + ": a collision mesh needs \"vertices\" and \"triangles\"");
  const Json& vs = doc["vertices"];
  const Json& ts = doc["triangles"];
  if (!vs.is_array() || !ts.is_array()) throw DataError(file + ": \"vertices\" and \"triangles\" must be lists");
  if (ts.empty()) throw DataError(file + ": the mesh has no triangles");
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->path = file;
  mesh->vertices.reserve(vs.size());
  for (size_t i = 0; i < vs.size(); ++i) {
    const Json& v = vs[i];
    bool ok = v.is_array() && v.size() == 3;
    Vec3 p(0.0f);
    for (int k = 0; ok && k < 3; ++k) {
      // Tested after conversion to float, so a number such as 1e39, finite as a double, is refused
      // because it becomes infinite. The first bad coordinate ends the loop.
      ok = v[k].is_number() && std::isfinite(v[k].get<float>());
      if (ok) p[k] = v[k].get<float>();
    }
    if (!ok) throw DataError(file + ": vertices[" + std::to_string(i) + "] is not [x, y, z] of finite numbers");
    mesh->vertices.push_back(p);
  }
  mesh->triangles.reserve(ts.size());
  for (size_t i = 0; i < ts.size(); ++i) {
    const Json& t = ts[i];
    std::array<int, 3> tri{};
    bool ok = t.is_array() && t.size() == 3;
    for (int k = 0; ok && k < 3; ++k) {
      // Compared as long long before narrowing to int, so a huge index cannot wrap into range.
      // With 8 vertices, 0 to 7 pass; with none, every triangle is refused. Vertices must
      // therefore be read first.
      ok = t[k].is_number_integer() && t[k].get<long long>() >= 0 &&
           t[k].get<long long>() < static_cast<long long>(mesh->vertices.size());
      if (ok) tri[k] = t[k].get<int>();
    }
    if (!ok)
      throw DataError(file + ": triangles[" + std::to_string(i) + "] must be three indices below " +
                      std::to_string(mesh->vertices.size()));
    mesh->triangles.push_back(tri);
  }
  return mesh;
}

std::shared_ptr<CollisionMesh> CollisionMesh::Load(const std::string& path) {
  const Json doc = SceneBuilder::ParseFile(path);
  return RefuseUnexpectedValues(path, [&] { return Parse(doc, path); });
}

}  // namespace engine

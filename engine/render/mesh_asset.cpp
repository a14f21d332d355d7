/*
 * Builds a Mesh from its JSON form, checking everything before the mesh is handed out.
 * ParseMeshJson checks the keys, then reads vertices, triangles, uv and normals, and finally
 * computes what the file did not give. Vertices must come first, since index ranges and list
 * lengths are checked against their count. Each failed check throws through Fail, so a caller
 * never receives a partly filled mesh.
 */
#include "engine/render/mesh_asset.h"

#include <cmath>

#include "engine/data/scene_builder.h"

namespace engine {

namespace {

// Also keeps indices far below the uint32_t limit, so the narrowing cast in ParseMeshJson loses
// nothing.
constexpr size_t kMaxVertices = 1000000;

// [[noreturn]] lets the checks below call this without a return after it.
[[noreturn]] void Fail(const std::string& file, const std::string& what) {
  throw DataError(file + ": mesh: " + what);
}

template <int N>
glm::vec<N, float> ReadVec(const Json& j, const std::string& file, const std::string& where) {
  if (!j.is_array() || j.size() != N) Fail(file, where + " must be a list of " + std::to_string(N) + " numbers");
  glm::vec<N, float> v(0.0f);
  for (int i = 0; i < N; ++i) {
    if (!j[i].is_number()) Fail(file, where + " must be a list of " + std::to_string(N) + " numbers");
    v[i] = j[i].get<float>();
    // Tested after the conversion to float, because a number that fits a double, such as 1e39, can
    // become infinite here.
    if (!std::isfinite(v[i])) Fail(file, where + " holds a number that is not finite");
  }
  return v;
}

// Callers make sure the key exists. Errors name the entry, as in vertices[3].
template <int N>
std::vector<glm::vec<N, float>> ReadVecList(const Json& doc, const char* key, const std::string& file) {
  const Json& list = doc.at(key);
  if (!list.is_array()) Fail(file, std::string("\"") + key + "\" must be a list");
  std::vector<glm::vec<N, float>> out;
  out.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i)
    out.push_back(ReadVec<N>(list[i], file, std::string(key) + "[" + std::to_string(i) + "]"));
  return out;
}

}  // namespace

std::shared_ptr<Mesh> ParseMeshJson(const Json& doc, const std::string& file) {
  if (!doc.is_object()) Fail(file, "expected an object with \"vertices\" and \"triangles\"");
  // Refusing unknown keys catches a misspelt optional one: "normal" would otherwise be ignored and
  // the normals computed without notice.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& k = it.key();
    if (k != "vertices" && k != "triangles" && k != "normals" && k != "uv" && k != "name" && k != "comment")
      Fail(file, "unknown key \"" + k + "\" (expected vertices, triangles, normals, uv, name, comment)");
  }
  if (!doc.contains("vertices")) Fail(file, "\"vertices\" is missing");
  if (!doc.contains("triangles")) Fail(file, "\"triangles\" is missing");

  auto m = std::make_shared<Mesh>();
  if (doc.contains("name")) {
    if (!doc["name"].is_string()) Fail(file, "\"name\" must be a string");
    m->name = doc["name"].get<std::string>();
  } else {
    m->name = file;
  }
  // Checked before the list is read, so an oversized file fails without its vertices being
  // converted. A value that is not a list is left for ReadVecList to report.
  if (doc["vertices"].is_array() && doc["vertices"].size() > kMaxVertices)
    Fail(file, "more than " + std::to_string(kMaxVertices) + " vertices");
  m->vertices = ReadVecList<3>(doc, "vertices", file);
  // Past this point size() - 1 in the index message cannot wrap around.
  if (m->vertices.empty()) Fail(file, "\"vertices\" is empty");

  const Json& tris = doc["triangles"];
  if (!tris.is_array()) Fail(file, "\"triangles\" must be a list of vertex indices");
  // Seven indices leave a remainder of 1 and are refused.
  if (tris.empty() || tris.size() % 3 != 0)
    Fail(file, "\"triangles\" must hold three indices per triangle (got " + std::to_string(tris.size()) + ")");
  m->triangles.reserve(tris.size());
  for (size_t i = 0; i < tris.size(); ++i) {
    const Json& t = tris[i];
    // The type test comes first, so 1.5 is refused before it is read as an integer. With 4
    // vertices, 0 to 3 pass; -1 and 4 fail.
    if (!t.is_number_integer() || t.get<int64_t>() < 0 || t.get<int64_t>() >= static_cast<int64_t>(m->vertices.size()))
      Fail(file, "triangles[" + std::to_string(i) + "] is not a vertex index (0.." +
                     std::to_string(m->vertices.size() - 1) + ")");
    m->triangles.push_back(static_cast<uint32_t>(t.get<int64_t>()));
  }

  if (doc.contains("uv")) {
    m->uv = ReadVecList<2>(doc, "uv", file);
    if (m->uv.size() != m->vertices.size())
      Fail(file, "\"uv\" has " + std::to_string(m->uv.size()) + " entries for " +
                     std::to_string(m->vertices.size()) + " vertices");
  }
  if (doc.contains("normals")) {
    m->normals = ReadVecList<3>(doc, "normals", file);
    if (m->normals.size() != m->vertices.size())
      Fail(file, "\"normals\" has " + std::to_string(m->normals.size()) + " entries for " +
                     std::to_string(m->vertices.size()) + " vertices");
    // Files may give normals of any length: (0, 0, 2) becomes (0, 0, 1).
    m->NormalizeNormals();
  } else {
    // Works from vertices and triangles, so both must be filled by now.
    m->RecalculateNormals();
  }
  // Without this the bounds would stay a zero-sized box at the origin.
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> LoadMeshFile(const std::string& contentPath) {
  Json doc = SceneBuilder::ParseFile(contentPath);
  auto m = RefuseUnexpectedValues(contentPath, [&] { return ParseMeshJson(doc, contentPath); });
  // Set here and not in the parser: a mesh parsed from a bare document has no file for a field to
  // name when written.
  m->assetPath = contentPath;
  return m;
}

}  // namespace engine

#pragma once
// Static mesh files under content/ (buildings, props), loaded through AssetLoaders.
//
// Format (JSON):
//   {"vertices":  [[x, y, z], ...],          metres, object space; 1 .. 1 000 000 of them
//    "triangles": [i0, i1, i2, ...],         vertex indices, three per triangle, each
//                                            triangle wound so cross(b - a, c - a) points out
//    "normals":   [[x, y, z], ...],          optional, one per vertex; computed when absent
//    "uv":        [[u, v], ...],             optional, one per vertex
//    "name":      "crate",                   optional
//    "comment":   "..."}                     optional, skipped (who wrote the file)
// Any other key, a wrong count, an index out of range or a number that is not finite is an
// error naming the file; nothing is half-loaded.
#include <memory>
#include <string>

#include "engine/render/mesh.h"
#include "engine/reflect/type_registry.h"

namespace engine {

// Builds a mesh from the JSON form above; `fileName` names the source in errors (DataError).
std::shared_ptr<Mesh> ParseMeshJson(const Json& document, const std::string& fileName);
// Reads and parses a content file (DataError on any problem).
std::shared_ptr<Mesh> LoadMeshFile(const std::string& contentPath);

}  // namespace engine

/*
 * Checks the JSON mesh parser and the file loader built around it. Valid input must give the right
 * counts, bounds, unit normals and texture coordinates, with normals computed when the file has
 * none. The table of malformed meshes must each end in a DataError that names the file and the
 * fault. The last test goes through the content root, which is global and is put back at the end.
 */
#include <gtest/gtest.h>

#include "engine/data/content.h"
#include "engine/render/mesh_asset.h"

namespace engine {
namespace {

// The texts must be well-formed JSON, so that the errors under test come from the mesh rules and
// not from the JSON parser.
Json J(const char* text) { return Json::parse(text); }

TEST(MeshAsset, ReadsVerticesAndTrianglesAndComputesNormals) {
  auto m = ParseMeshJson(J(R"({"name": "ramp", "vertices": [[0,0,0], [0,0,1], [1,0,0]], "triangles": [0, 1, 2]})"),
                         "meshes/ramp.json");
  EXPECT_EQ(m->name, "ramp");
  EXPECT_EQ(m->vertexCount(), 3);
  EXPECT_EQ(m->triangleCount(), 1);
  ASSERT_EQ(m->normals.size(), 3u);
  EXPECT_NEAR(m->normals[0].y, 1.0f, 1e-6f);  // cross(+Z, +X) = +Y
  EXPECT_EQ(m->bounds().max, Vec3(1, 0, 1));
}

// The given normals have lengths 2, 3 and 1. The second, (0, 3, 0), divided by its length 3 gives
// (0, 1, 0).
TEST(MeshAsset, GivenNormalsAreNormalisedAndUvKept) {
  auto m = ParseMeshJson(J(R"({"vertices": [[0,0,0], [0,0,1], [1,0,0]], "triangles": [0, 1, 2],
                               "normals": [[0,2,0], [0,3,0], [0,1,0]], "uv": [[0,0], [0,1], [1,0]]})"),
                         "m.json");
  EXPECT_EQ(m->normals[1], Vec3(0, 1, 0));
  EXPECT_EQ(m->uv[1], Vec2(0, 1));
}

struct BadMesh {
  const char* json;
  const char* message;
};

class MeshAssetErrors : public ::testing::TestWithParam<BadMesh> {};

// Several rows start from one vertex and a triangle that uses it three times, then break a single
// thing. With one vertex only index 0 is valid, so 1 tests the upper limit and -1 the lower. 1e39
// is a valid double but lies above the largest float, about 3.4e38, so it has to be caught as not
// finite.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshAssetErrors,
    ::testing::Values(
        BadMesh{R"([1, 2])", "expected an object"},
        BadMesh{R"({"triangles": [0, 1, 2]})", "\"vertices\" is missing"},
        BadMesh{R"({"vertices": [[0,0,0]]})", "\"triangles\" is missing"},
        BadMesh{R"({"vertices": [], "triangles": [0, 1, 2]})", "\"vertices\" is empty"},
        BadMesh{R"({"vertices": [[0,0]], "triangles": [0, 0, 0]})", "vertices[0] must be a list of 3 numbers"},
        BadMesh{R"({"vertices": [[0,0,0]], "triangles": [0, 0]})", "three indices per triangle"},
        BadMesh{R"({"vertices": [[0,0,0]], "triangles": [0, 0, 1]})", "triangles[2] is not a vertex index"},
        BadMesh{R"({"vertices": [[0,0,0]], "triangles": [0, 0, -1]})", "triangles[2] is not a vertex index"},
        BadMesh{R"({"vertices": [[0,0,0]], "triangles": [0, 0, 0], "normals": []})", "\"normals\" has 0 entries"},
        BadMesh{R"({"vertices": [[0,0,0]], "triangles": [0, 0, 0], "uv": [[0,0],[1,1]]})", "\"uv\" has 2 entries"},
        BadMesh{R"({"vertices": [[0,0,0]], "triangles": [0, 0, 0], "colours": []})", "unknown key \"colours\""},
        BadMesh{R"({"vertices": [[1e39,0,0]], "triangles": [0, 0, 0]})", "not finite"}));

TEST_P(MeshAssetErrors, NameTheFileAndTheProblem) {
  try {
    ParseMeshJson(J(GetParam().json), "meshes/bad.json");
    FAIL() << "accepted";
  } catch (const DataError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("meshes/bad.json"), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
  }
}

// The checks are EXPECT and not ASSERT, because a failed ASSERT would return early and leave the
// fixture root set for later tests.
TEST(MeshAsset, LoadsAFileUnderContent) {
  auto old = Content::Root();
  Content::SetRoot(std::filesystem::path(SKYHOOK_TEST_FIXTURES) / "content");
  auto m = LoadMeshFile("meshes/wedge.json");
  EXPECT_EQ(m->assetPath, "meshes/wedge.json");
  EXPECT_EQ(m->triangleCount(), 2);
  EXPECT_THROW(LoadMeshFile("meshes/missing.json"), DataError);
  // A path that climbs out of the content root ends in the same exception type as a missing file.
  EXPECT_THROW(LoadMeshFile("../outside.json"), DataError);
  Content::SetRoot(old);
}

}  // namespace
}  // namespace engine

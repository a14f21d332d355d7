/*
 * Checks the built-in meshes and the primitive builders behind them for size, topology and
 * orientation. A table gives the expected counts and bounds for each built-in name, and three
 * parameterised tests fetch the mesh by that name and examine its vertices, its winding and the
 * direction of its normals. The plain tests at the end cover custom sizes, sharing of the
 * built-ins and recalculated normals.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh.h"

namespace engine {
namespace {

struct PrimitiveCase {
  // Passed to BuiltinMesh and also used as the test's name suffix, so it may hold only letters,
  // digits and underscores.
  const char* name;
  int vertices;
  // A grid cell gives two triangles, but one in the row that touches a pole. Sphere: 14 full rows
  // of 24 cells and 2 pole rows make 24 × (28 + 2) = 720, written as 2 × 24 × 15. Capsule: 18
  // rings leave 17 bands, so 16 × (15 × 2 + 2) = 512.
  int triangles;
  Vec3 min, max;
  bool closed;  // encloses its centre
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

// Box: 6 faces × 4; sphere 24 × 16 segments: 25 × 17 vertices, poles fan in;
// capsule 16 × (2 × 8 rings): 17 × 18 vertices; cylinder 24: side 50 + caps 2 × 26.
INSTANTIATE_TEST_SUITE_P(
    Builtins, PrimitiveTest,
    ::testing::Values(PrimitiveCase{"box", 24, 12, Vec3(-0.5f), Vec3(0.5f), true},
                      PrimitiveCase{"sphere", 25 * 17, 2 * 24 * 15, Vec3(-0.5f), Vec3(0.5f), true},
                      PrimitiveCase{"capsule", 17 * 18, 2 * 16 * 16, Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f), true},
                      PrimitiveCase{"cylinder", 50 + 2 * 26, 2 * 24 + 2 * 24, Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f), true},
                      PrimitiveCase{"plane", 11 * 11, 2 * 100, Vec3(-5, 0, -5), Vec3(5, 0, 5), false},
                      PrimitiveCase{"quad", 4, 2, Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrimitiveTest, CountsAndBounds) {
  const PrimitiveCase& c = GetParam();
  auto m = BuiltinMesh(c.name);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->vertexCount(), c.vertices);
  EXPECT_EQ(m->triangleCount(), c.triangles);
  EXPECT_EQ(m->normals.size(), m->vertices.size());
  EXPECT_EQ(m->uv.size(), m->vertices.size());
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(m->bounds().min[i], c.min[i], 1e-5f);
    EXPECT_NEAR(m->bounds().max[i], c.max[i], 1e-5f);
  }
}

TEST_P(PrimitiveTest, NormalsAreUnitAndTrianglesFaceThem) {
  auto m = BuiltinMesh(GetParam().name);
  ASSERT_NE(m, nullptr);
  for (const Vec3& n : m->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
  int checked = 0;
  for (size_t t = 0; t < m->triangles.size(); t += 3) {
    uint32_t a = m->triangles[t], b = m->triangles[t + 1], c = m->triangles[t + 2];
    // Has to come before the lookups below, which would read past the vertex array on a bad index.
    ASSERT_LT(std::max({a, b, c}), static_cast<uint32_t>(m->vertexCount()));
    Vec3 face = glm::cross(m->vertices[b] - m->vertices[a], m->vertices[c] - m->vertices[a]);
    // A triangle without area has no facing to compare. It is skipped here but not counted, so the
    // total after the loop reports it.
    if (glm::length(face) < 1e-9f) continue;
    // Only the sign of the dot product matters, so the sum of the corner normals needs no scaling.
    Vec3 n = m->normals[a] + m->normals[b] + m->normals[c];
    EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << t / 3 << " winds against its normals";
    ++checked;
  }
  EXPECT_EQ(checked, m->triangleCount()) << "no degenerate triangles";
}

// The closed shapes are centred on the origin, so a vertex position doubles as its outward
// direction. A box corner (0.5, 0.5, 0.5) with normal (1, 0, 0) gives 0.5, and an inward normal
// would give -0.5.
TEST_P(PrimitiveTest, NormalsPointOutOfTheShape) {
  auto m = BuiltinMesh(GetParam().name);
  // Closed shapes: away from the centre. Flat ones: all one way (+Y for the plane, −Z for the quad).
  const Vec3 flat = std::string(GetParam().name) == "plane" ? Vec3(0, 1, 0) : Vec3(0, 0, -1);
  for (size_t i = 0; i < m->vertices.size(); ++i) {
    if (GetParam().closed)
      EXPECT_GT(glm::dot(m->vertices[i], m->normals[i]), 0.0f);
    else
      EXPECT_EQ(m->normals[i], flat);
  }
}

TEST(Primitives, SizesScaleTheShapes) {
  auto box = primitives::Box({2, 4, 6});
  EXPECT_EQ(box->bounds().size(), Vec3(2, 4, 6));
  // The arguments are the radius and the full height with caps: 0.25 makes it 0.5 wide, and 1.8 is
  // its height from end to end.
  auto capsule = primitives::Capsule(0.25f, 1.8f);
  EXPECT_NEAR(capsule->bounds().size().y, 1.8f, 1e-5f);
  EXPECT_NEAR(capsule->bounds().size().x, 0.5f, 1e-5f);
  auto squat = primitives::Capsule(0.5f, 0.2f);  // shorter than its two caps: a sphere
  EXPECT_NEAR(squat->bounds().size().y, 1.0f, 1e-5f);
  EXPECT_EQ(BuiltinMesh("teapot"), nullptr);
  EXPECT_EQ(BuiltinMesh("box"), BuiltinMesh("box")) << "the built-ins are shared";
}

TEST(Primitives, RecalculatedNormalsMatchTheFaces) {
  auto box = primitives::Box();
  // A separate Mesh object, so that recalculating leaves the original normals in place to compare
  // with.
  auto copy = std::make_shared<Mesh>(*box);
  copy->RecalculateNormals();  // flat faces with their own vertices keep their normals
  for (size_t i = 0; i < box->normals.size(); ++i) {
    EXPECT_NEAR(copy->normals[i].x, box->normals[i].x, 1e-5f);
    EXPECT_NEAR(copy->normals[i].y, box->normals[i].y, 1e-5f);
    EXPECT_NEAR(copy->normals[i].z, box->normals[i].z, 1e-5f);
  }
}

}  // namespace
}  // namespace engine

#include <cmath>

#include "nav_fixture.h"

namespace engine::nav_test {
namespace {

TEST_F(NavTest, SamplePositionFindsTheMeshWithinTheDistanceOnly) {
  Slab(-5, 5, -5, 5);
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition(Vec3(1, 1, 2), hit, 2.0f));
  EXPECT_NEAR(hit.position.x, 1.0f, 0.05f);
  EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
  EXPECT_NEAR(hit.position.z, 2.0f, 0.05f);
  EXPECT_NEAR(hit.distance, 1.0f, 0.25f);
  EXPECT_EQ(hit.area, 0);
  EXPECT_FALSE(NavMesh::SamplePosition(Vec3(1, 1, 2), hit, 0.5f));
  EXPECT_FALSE(hit.hit);
  // Beyond the edge (the mesh stops an agent's radius inside it).
  EXPECT_TRUE(NavMesh::SamplePosition(Vec3(6, 0, 0), hit, 1.5f));
  EXPECT_NEAR(hit.position.x, 4.7f, 0.2f);
  EXPECT_FALSE(NavMesh::SamplePosition(Vec3(6, 0, 0), hit, 1.0f));
}

TEST_F(NavTest, TheTriangulationCoversTheWalkableTopsAndNothingElse) {
  Slab(-10, 10, -6, 6);
  Wall(-0.25f, 0.25f, -0.25f, 0.25f);  // a post: its top is too small to stand on
  GameObject* ignored = Slab(20, 30, 20, 30);
  ignored->AddComponent<NavMeshModifier>()->ignore = true;
  const NavMeshTriangulation tri = NavMesh::CalculateTriangulation();
  ASSERT_FALSE(tri.indices.empty());
  EXPECT_EQ(tri.indices.size(), tri.areas.size() * 3);
  Vec3 lo(INFINITY), hi(-INFINITY);
  for (const Vec3& v : tri.vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
  // Inside the slab by about an agent's radius, give or take a cell.
  for (float edge : {-lo.x, hi.x}) EXPECT_TRUE(edge > 9.0f && edge < 9.8f) << edge;
  for (float edge : {-lo.z, hi.z}) EXPECT_TRUE(edge > 5.0f && edge < 5.8f) << edge;
  EXPECT_NEAR(lo.y, 0.0f, 0.25f);
  EXPECT_NEAR(hi.y, 0.0f, 0.25f);
  for (size_t t = 0; t < tri.areas.size(); ++t) {
    const Vec3 c = (tri.vertices[tri.indices[t * 3]] + tri.vertices[tri.indices[t * 3 + 1]] +
                    tri.vertices[tri.indices[t * 3 + 2]]) / 3.0f;
    EXPECT_FALSE(std::abs(c.x) < 0.25f && std::abs(c.z) < 0.25f) << "a triangle on the post";
  }
}

TEST_F(NavTest, RoadsCostMoreSoPathsTakeANearCrossingButCrossWhenTheyMust) {
  // Pavements either side of a road along X; crossings of walkable area laid on the road.
  Slab(-40, 40, -12, -2);
  Slab(-40, 40, 2, 12);
  Slab(-40, 40, -2, 2, -0.02f, 0.5f, static_cast<int>(NavArea::Road));
  GameObject* nearCrossing = Slab(4, 7, -2, 2, 0.0f, 0.1f, static_cast<int>(NavArea::Walkable));
  GameObject* farCrossing = Slab(30, 33, -2, 2, 0.0f, 0.1f, static_cast<int>(NavArea::Walkable));
  (void)farCrossing;
  auto widest = [](const std::vector<Vec3>& corners) {
    float x = 0;
    for (const Vec3& c : corners) x = std::max(x, c.x);
    return x;
  };
  std::vector<Vec3> path;
  bool complete = false;
  ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0, 0, -6), Vec3(0, 0, 6), path, NavMesh::kAllAreas, &complete));
  EXPECT_TRUE(complete);
  EXPECT_GT(widest(path), 3.0f) << "took the road instead of the near crossing";

  // Without the near one the crossing is far: the path goes over the road.
  nearCrossing->SetActive(false);
  NavWorld::Of(tw.world()).Invalidate();
  ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0, 0, -6), Vec3(0, 0, 6), path));
  EXPECT_LT(widest(path), 3.0f) << "went round by the far crossing";
  // Kept to the pavements (area mask of Walkable only) it must go round by the crossing.
  ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0, 0, -6), Vec3(0, 0, 6), path, 1 << 0, &complete));
  EXPECT_TRUE(complete);
  EXPECT_GT(widest(path), 29.0f);
  // In the road's middle the nearest walkable point is on the pavement's edge.
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition(Vec3(-10, 0, 0.5f), hit, 3.0f));
  EXPECT_EQ(hit.area, 1);
  ASSERT_TRUE(NavMesh::SamplePosition(Vec3(-10, 0, 0.5f), hit, 3.0f, 1 << 0));
  EXPECT_EQ(hit.area, 0);
  EXPECT_GT(hit.position.z, 1.7f);
  // A walk on the surface stops where the road begins when the road is out of the mask.
  EXPECT_TRUE(NavMesh::Raycast(Vec3(-10, 0, -6), Vec3(-10, 0, 6), hit, 1 << 0));
  EXPECT_NEAR(hit.position.z, -2.0f, 0.4f);
  EXPECT_FALSE(NavMesh::Raycast(Vec3(-10, 0, -6), Vec3(-10, 0, -3), hit, 1 << 0));
}

TEST_F(NavTest, AreaVolumesSetTheSurfaceInsideThemAndACrossingVolumeWinsOverTheRoad) {
  Slab(-20, 20, -10, 10);  // one flat ground, as the district has
  auto volume = [&](const Vec3& at, const Vec3& size, NavArea area) {
    GameObject* go = tw.Create("area");
    go->transform()->SetPosition(at);
    auto* v = go->AddComponent<NavMeshModifierVolume>();
    v->size = size;
    v->area = area;
    return go;
  };
  volume(Vec3(0, 0, 0), Vec3(40, 1, 4), NavArea::Road);
  volume(Vec3(5, 0, 0), Vec3(3, 1, 4), NavArea::Walkable);
  NavMeshHit hit;
  const std::pair<Vec3, int> probes[] = {{Vec3(-10, 0, 0), 1}, {Vec3(5, 0, 0), 0}, {Vec3(-10, 0, 6), 0}};
  for (const auto& [at, area] : probes) {
    ASSERT_TRUE(NavMesh::SamplePosition(at, hit, 0.5f)) << at.x << ", " << at.z;
    EXPECT_EQ(hit.area, area) << at.x << ", " << at.z;
  }
  std::vector<Vec3> path;
  ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0, 0, -6), Vec3(0, 0, 6), path));
  float widest = 0;
  for (const Vec3& c : path) widest = std::max(widest, c.x);
  EXPECT_GT(widest, 3.0f) << "crossed the road beside the crossing";
}

TEST_F(NavTest, AWorldWithoutWalkableGeometryAnswersEveryQueryWithAMiss) {
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0), hit, 10.0f));
  EXPECT_TRUE(NavMesh::CalculateTriangulation().vertices.empty());
  NavMeshAgent* a = Agent(Vec3(0));
  tw.Step();
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination(Vec3(1, 0, 0)));
}

}  // namespace
}  // namespace engine::nav_test

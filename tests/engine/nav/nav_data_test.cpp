/*
 * Checks how navigation components are filled from JSON object data. Each test hands a small scene
 * to the test world's Load and then reads the components of the returned root objects, or expects
 * a DataError when a field holds a value that is not accepted. The component types have to be
 * registered before a scene that names them is loaded, which the fixture does for each test.
 */
#include <gtest/gtest.h>

#include "engine/data/content.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_registration.h"
#include "engine/physics/physics_registration.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

class NavDataTest : public ::testing::Test {
 protected:
  NavDataTest() {
    // The physics types are needed too, because one scene below contains a BoxCollider.
    RegisterPhysicsTypes();
    RegisterNavTypes();
  }
  testing::TestWorld tw;
};

// Covers each way to get an area: by name (road), inherited from the parent (lane, 1), overriding
// the parent (crossing, 0), by number (kerb), ignored (fence, -1) and no modifier at all
// (pavement, 0).
TEST_F(NavDataTest, ModifiersTakeTheirAreaByNameOrNumberAndReachTheChildren) {
  auto roots = tw.Load(R"({"objects": [
      {"name": "road", "components": [{"type": "NavMeshModifier", "fields": {"area": "Road"}}],
       "children": [{"name": "lane", "components": [{"type": "BoxCollider"}]},
                    {"name": "crossing", "components": [{"type": "NavMeshModifier", "fields": {"area": 0}}]}]},
      {"name": "kerb", "components": [{"type": "NavMeshModifier", "fields": {"area": 1}}]},
      {"name": "fence", "components": [{"type": "NavMeshModifier", "fields": {"ignore": true}}]},
      {"name": "pavement"}]})");
  // Roots come back in the order of the JSON: road 0, kerb 1, fence 2, pavement 3.
  const GameObject* road = roots.at(0);
  EXPECT_EQ(road->GetComponent<NavMeshModifier>()->area, NavArea::Road);
  EXPECT_EQ(NavMeshModifier::AreaOf(*road->transform()->GetChild(0)->gameObject()), 1);
  EXPECT_EQ(NavMeshModifier::AreaOf(*road->transform()->GetChild(1)->gameObject()), 0);
  EXPECT_EQ(NavMeshModifier::AreaOf(*roots.at(1)), 1);
  EXPECT_EQ(NavMeshModifier::AreaOf(*roots.at(2)), -1);
  EXPECT_EQ(NavMeshModifier::AreaOf(*roots.at(3)), 0);
  EXPECT_STREQ(NavMeshModifier::AreaName(1), "Road");
}

TEST_F(NavDataTest, AgentsAndObstaclesTakeTheirFieldsFromData) {
  auto roots = tw.Load(R"({"objects": [{"name": "walker", "components": [
      {"type": "NavMeshAgent", "fields": {"speed": 1.5, "stoppingDistance": 0.2, "radius": 0.3, "areaMask": 1}},
      {"type": "NavMeshObstacle", "fields": {"shape": "Capsule", "radius": 0.4, "height": 1.8, "carving": true}}]}]})");
  const auto* a = roots.at(0)->GetComponent<NavMeshAgent>();
  EXPECT_EQ(a->speed, 1.5f);
  EXPECT_EQ(a->stoppingDistance, 0.2f);
  EXPECT_EQ(a->areaMask, 1);
  const auto* o = roots.at(0)->GetComponent<NavMeshObstacle>();
  EXPECT_EQ(o->shape, NavMeshObstacleShape::Capsule);
  EXPECT_EQ(o->height, 1.8f);
  EXPECT_TRUE(o->carving);
}

TEST_F(NavDataTest, AnUnknownAreaOrShapeIsRefusedWithItsName) {
  // Each fragment starts with the value of "type" and ends after the fields object; the text added
  // below closes the component, the object and both lists.
  for (const char* fields : {R"("NavMeshModifier", "fields": {"area": "Sidewalk"})",
                             R"("NavMeshModifier", "fields": {"area": 7})",
                             R"("NavMeshObstacle", "fields": {"shape": "Cone"})",
                             R"("NavMeshAgent", "fields": {"speed": "fast"})"}) {
    SCOPED_TRACE(fields);
    const std::string json =
        std::string(R"({"objects": [{"name": "a", "components": [{"type": )") + fields + "}]}]}";
    try {
      tw.Load(json, "bad.json");
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
      // "NavMesh" begins all the type names used here, so finding it shows that the error names
      // the component.
      EXPECT_NE(std::string(e.what()).find("NavMesh"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine

// The shipped play scenes bake a navigation mesh as they load: pavements and plazas walkable,
// roads of the Road area, crossings walkable again.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/layers.h"
#include "engine/data/scene_builder.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "game/game_types.h"

namespace engine {
namespace {

struct Probe {
  const char* what;
  Vec3 at;
  int area;
};

void ExpectAreas(const char* scene, const std::vector<Probe>& probes) {
  game::RegisterAllTypes();
  LoadLayerNames();
  testing::TestWorld tw;
  tw.world().SetSceneSource(std::make_unique<JsonSceneSource>());
  const BuildEntry* entry = tw.world().FindBuildEntry(scene);
  ASSERT_TRUE(entry) << scene;
  tw.world().LoadSceneNow(*entry);
  tw.Step();
  // Baked as the first frame started, before anything asked.
  ASSERT_TRUE(NavWorld::Find(tw.world()) && NavWorld::Find(tw.world())->data());
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::string(scene) + ": " + p.what);
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(p.at, hit, 0.5f));
    EXPECT_EQ(hit.area, p.area);
  }
}

TEST(SceneNavigation, TheDistrictsStreetsAreRoadsWithWalkableCrossings) {
  ExpectAreas("Sandbox", {{"avenue", Vec3(12, 0, 30), 1},
                          {"cross street", Vec3(0, 0, -17), 1},
                          {"zebra over the avenue", Vec3(12, 0, -13), 0},
                          {"plaza", Vec3(0, 0, 5), 0},
                          {"kerb", Vec3(16.5f, 0.15f, 10), 0}});
}

TEST(SceneNavigation, TheCitysRoadsAreRoadsAndItsPavementsWalkable) {
  // Avenues run north at x = 66 k, streets east at z = 58 k; a block's pavement starts 7 m
  // from an avenue's centre.
  ExpectAreas("City", {{"avenue", Vec3(0, 0, 29), 1},
                       {"street", Vec3(33, 0, 0), 1},
                       {"pavement", Vec3(9, 0.15f, 29), 0}});
}

}  // namespace
}  // namespace engine

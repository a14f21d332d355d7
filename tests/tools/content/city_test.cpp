// The City as make_city.py lays it out and the game loads it: the selected hero stays on the
// pavement where it starts, the towers are climbable, and play runs without a warning.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>
#include <string>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "game/game_types.h"
#include "game/hero/player_health_manager.h"
#include "kit/node.h"
#include "kit/player_camera.h"
#include "kit/ways_control.h"

namespace {
using namespace engine;
using engine::testing::TestWorld;

struct City {
  explicit City(int selectedCharacter) {
    game::RegisterAllTypes();
    LoadLayerNames();
    PlayerPrefs::SetInt("SelectedCharacter", selectedCharacter);
    tw.world().SetSceneSource(std::make_unique<JsonSceneSource>());
    const BuildEntry* city = tw.world().FindBuildEntry("City");
    if (city) tw.world().LoadSceneNow(*city);
  }
  TestWorld tw;
};

TEST(City, OnlyTheSelectedHeroStaysAndTheCameraFollowsIt) {
  const std::pair<int, const char*> cases[] = {{0, "Hero"}, {1, "Hero"}, {2, "Hero1"}, {3, "Hero2"}, {7, nullptr}};
  for (auto [selected, kept] : cases) {
    SCOPED_TRACE("SelectedCharacter " + std::to_string(selected));
    City c(selected);
    auto heroes = FindObjectsOfType<game::PlayerHealthManager>();
    ASSERT_EQ(heroes.size(), 3u) << "one hero object per playable character";
    std::set<int> indices;
    for (auto* h : heroes) indices.insert(h->characterIndex);
    EXPECT_EQ(indices, (std::set<int>{0, 1, 2}));

    c.tw.Step(3);
    heroes = FindObjectsOfType<game::PlayerHealthManager>();
    if (!kept) {  // a selection no hero answers to leaves none
      EXPECT_TRUE(heroes.empty());
      continue;
    }
    ASSERT_EQ(heroes.size(), 1u);
    EXPECT_EQ(heroes[0]->gameObject()->name, kept);
    auto* camera = GameObject::FindWithTag("MainCamera")->GetComponent<kit::PlayerCamera>();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->target.get(), heroes[0]->transform());
  }
}

TEST(City, TheHeroStandsOnThePavementAndPlayRunsWithoutWarnings) {
  City c(1);
  ASSERT_TRUE(c.tw.world().FindBuildEntry("City")) << "the City is in the build list";
  auto* hero = FindObjectOfType<game::PlayerHealthManager>();
  ASSERT_TRUE(hero);
  const Vec3 start = hero->transform()->position();
  c.tw.Step(60);  // three seconds
  const Vec3 now = hero->transform()->position();
  EXPECT_NEAR(now.y, 0.15f, 0.05f) << "on the kerb's top, not through it";
  EXPECT_LT(math::Distance(now, start), 0.5f);
  for (const LogLine& line : LogSink::Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

TEST(City, TowersToSwingFromAreClimbableAndTall) {
  City c(1);
  const int impact = LayerMask::NameToLayer("Impact");
  int buildings = 0, tall = 0;
  for (BoxCollider* b : FindObjectsOfType<BoxCollider>()) {
    if (b->gameObject()->name.find("Building") == std::string::npos) continue;
    ++buildings;
    EXPECT_EQ(b->gameObject()->layer, impact) << b->gameObject()->name;
    if (b->size().y > 40) ++tall;
  }
  EXPECT_GE(buildings, 60);
  EXPECT_GE(tall, 8) << "downtown towers";
}

// Traffic and the police drive the road graph: every link of a lane node names a node or a
// junction of the scene, a junction has one to four exits that lead away from it, every node
// can be found on the "Node" layer, and from any junction every other one can be reached.
TEST(City, TheRoadGraphIsSound) {
  City c(1);
  auto nodes = FindObjectsOfType<kit::Node>();
  auto junctions = FindObjectsOfType<kit::WaysControl>();
  ASSERT_GE(junctions.size(), 49u) << "seven avenues by seven streets";
  ASSERT_GE(nodes.size(), 4 * junctions.size());
  const int nodeLayer = LayerMask::NameToLayer("Node");
  auto isGraph = [](Transform* t) { return t && (t->GetComponent<kit::Node>() || t->GetComponent<kit::WaysControl>()); };

  for (kit::Node* n : nodes) {
    SCOPED_TRACE(n->gameObject()->name);
    EXPECT_TRUE(isGraph(n->previousNode.get())) << "previousNode";
    EXPECT_TRUE(isGraph(n->nextNode.get())) << "nextNode";
    EXPECT_NE(n->previousNode.get(), n->transform());
    EXPECT_NE(n->nextNode.get(), n->transform());
    EXPECT_EQ(n->gameObject()->layer, nodeLayer);
    auto* sphere = n->GetComponent<SphereCollider>();
    ASSERT_TRUE(sphere);
    EXPECT_TRUE(sphere->isTrigger()) << "nothing bumps into a node";
    // A lane's next node lies ahead of it: the next node's previous link points back.
    if (auto* next = n->nextNode->GetComponent<kit::Node>()) EXPECT_EQ(next->previousNode.get(), n->transform());
  }

  // Junctions in the order of their exits: a map from junction to the junctions one lane away.
  std::map<Transform*, std::vector<Transform*>> roads;
  for (kit::WaysControl* j : junctions) {
    SCOPED_TRACE(j->gameObject()->name);
    ASSERT_GE(j->ways, 1);
    ASSERT_LE(j->ways, 4);
    for (int k = 1; k <= 4; ++k) {
      Ref<Transform> way = j->Way(k);
      if (k > j->ways) {
        EXPECT_FALSE(way) << "way" << k << " beyond ways";
        continue;
      }
      ASSERT_TRUE(way) << "way" << k;
      auto* first = way->GetComponent<kit::Node>();
      ASSERT_TRUE(first) << "an exit is a lane's first node";
      EXPECT_EQ(first->previousNode.get(), j->transform()) << "way" << k << " leaves this junction";
      Transform* t = way.get();
      for (int steps = 0; t && t->GetComponent<kit::Node>() && steps < 100; ++steps)
        t = t->GetComponent<kit::Node>()->nextNode.get();
      ASSERT_TRUE(t && t->GetComponent<kit::WaysControl>()) << "way" << k << " ends at a junction";
      EXPECT_NE(t, j->transform());
      roads[j->transform()].push_back(t);
    }
  }
  std::set<Transform*> reached = {junctions[0]->transform()};
  std::vector<Transform*> todo = {junctions[0]->transform()};
  while (!todo.empty()) {
    Transform* at = todo.back();
    todo.pop_back();
    for (Transform* to : roads[at])
      if (reached.insert(to).second) todo.push_back(to);
  }
  EXPECT_EQ(reached.size(), junctions.size()) << "every junction can be driven to";
}

// People walk the pavements, the plaza and the park, and cross the roads; the buildings and
// the ground under them are left out of the navigation mesh.
TEST(City, TheNavigationMeshHasPavementsAndRoadsAndNoBuildings) {
  City c(1);
  c.tw.Step();
  ASSERT_TRUE(NavWorld::Of(c.tw.world()).EnsureBaked());
  NavMeshHit hit;
  const Vec3 start = FindObjectOfType<game::PlayerHealthManager>()->transform()->position();
  ASSERT_TRUE(NavMesh::SamplePosition(start, hit, 0.5f));
  EXPECT_EQ(hit.area, 0) << "the pavement is Walkable";
  ASSERT_TRUE(NavMesh::SamplePosition(Vec3(0, 0, -30), hit, 0.5f)) << "the middle avenue";
  EXPECT_EQ(hit.area, 1) << "a road is Road";

  int buildings = 0;
  for (BoxCollider* b : FindObjectsOfType<BoxCollider>()) {
    if (b->gameObject()->name.find("Building") == std::string::npos) continue;
    const Vec3 centre = b->transform()->position();
    const Vec3 size = b->size();
    ++buildings;
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(centre.x, 0.15f, centre.z), hit, std::min(size.x, size.z) / 2 - 1))
        << b->gameObject()->name << ": nobody walks inside";
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(centre.x, centre.y + size.y / 2, centre.z), hit, 2.0f))
        << b->gameObject()->name << ": nor on its roof";
  }
  EXPECT_GT(buildings, 0);

  // From beside the plaza to the path through the park, two blocks east and one north, on foot.
  std::vector<Vec3> corners;
  bool complete = false;
  ASSERT_TRUE(NavMesh::CalculatePath(start, Vec3(99, 0.15f, 15), corners, NavMesh::kAllAreas, &complete));
  EXPECT_TRUE(complete);
}

}  // namespace

// The City as make_city.py lays it out and the game loads it: the selected hero stays on the
// pavement where it starts, the towers are climbable, and play runs without a warning.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "game/game_types.h"
#include "game/hero/player_health_manager.h"
#include "kit/player_camera.h"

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

}  // namespace

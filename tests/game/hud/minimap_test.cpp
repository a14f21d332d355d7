// The HUD's minimap: the street layout round the hero, turning with the view or north up, the
// hero's arrow in the middle and the police where they are.
#include <gtest/gtest.h>

#include <memory>

#include "engine/data/scene_builder.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/city/distance_cleanup.h"
#include "game/cutscenes/timeline_manager.h"
#include "game/game_types.h"
#include "game/hud/minimap.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;

// A mark the police would be: a component that answers what the minimap asks.
class TestMark : public Behaviour, public MinimapMark {
 public:
  MinimapMarkKind kind = MinimapMarkKind::Police;
  MinimapMarkKind MinimapKind() const override { return kind; }
  Vec3 MinimapPosition() const override { return transform()->position(); }
};

bool Near(Color a, Color b) {
  return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

// A crossing of a road running north (x -5..5) and one running east (z 40..50), on pavement;
// a building north-east of the crossing. 128 texels show 64 m from the middle: 1 m a texel.
class MinimapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    PlayerPrefs::Settings().Remove("ui.minimapNorthUp");
    GameObject* canvas = tw.Create("HUD");
    canvas->AddComponent<Canvas>();
    GameObject* go = tw.Create("Minimap", canvas->transform());
    auto* rect = go->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = Vec2(0, 1);
    rect->sizeDelta = Vec2(150, 150);
    map = go->AddComponent<Minimap>();
    map->radius = 64;
    map->resolution = 128;
    map->worldMin = Vec2(-200, -200);
    map->worldMax = Vec2(200, 200);
    map->pavements = {Vec4(-200, -200, 200, 200)};
    map->roads = {Vec4(-5, -200, 5, 200), Vec4(-200, 40, 200, 50)};
    map->buildings = {Vec4(10, 55, 40, 90)};
    hero = tw.Create("Hero");
    hero->tag = "Player";
    camera = tw.Create("Camera");
    camera->tag = "MainCamera";
  }
  // The kind of ground drawn at a texel, by its colour against known texels.
  Color At(int x, int y) { return map->Texel(x, y); }

  TestWorld tw;
  Minimap* map = nullptr;
  GameObject* hero = nullptr;
  GameObject* camera = nullptr;
};

TEST_F(MinimapTest, TheStreetsTurnWithTheViewOrStayNorthUp) {
  tw.Step();
  ASSERT_GT(map->redraws(), 0);
  // (Points within 55 texels of the middle: the map is round, and the north mark sits at the
  // top of its rim.)
  const Color roadColour = At(64, 20), pavement = At(30, 64);
  // Looking north: the northbound road runs up the middle, pavement to either side, the east
  // road crosses 45 m ahead (row 64 - 45).
  EXPECT_FALSE(Near(roadColour, pavement));
  EXPECT_TRUE(Near(At(64, 14), roadColour));
  EXPECT_TRUE(Near(At(64, 114), roadColour));
  EXPECT_TRUE(Near(At(40, 64 - 45), roadColour)) << "the east road ahead";
  EXPECT_TRUE(Near(At(100, 64), pavement));
  EXPECT_TRUE(Near(At(64 + 25, 64 - 60), At(64 + 30, 64 - 70))) << "inside the building";
  EXPECT_FALSE(Near(At(64 + 25, 64 - 60), pavement)) << "the building drawn as a building";

  // The view turns to face east: the northbound road now crosses the map from side to side and
  // the east road runs up it, 45 m to the left.
  camera->transform()->SetEulerAngles(Vec3(0, 90, 0));
  tw.Step();
  EXPECT_NEAR(map->heading(), 90.0f, 0.01f);
  EXPECT_TRUE(Near(At(14, 64), roadColour));
  EXPECT_TRUE(Near(At(114, 64), roadColour));
  EXPECT_TRUE(Near(At(64 - 45, 40), roadColour)) << "the east road, to the left";
  EXPECT_FALSE(Near(At(64 + 45, 40), roadColour));
  EXPECT_TRUE(Near(At(64, 100), pavement));

  // North up: the view's turn no longer turns the map.
  PlayerPrefs::Settings().SetNumber("ui.minimapNorthUp", 1);
  tw.Step();
  EXPECT_TRUE(map->northUp());
  EXPECT_FLOAT_EQ(map->heading(), 0.0f);
  EXPECT_TRUE(Near(At(64, 14), roadColour));
  EXPECT_TRUE(Near(At(40, 64 - 45), roadColour));
  EXPECT_TRUE(Near(At(100, 64), pavement));
  PlayerPrefs::Settings().Remove("ui.minimapNorthUp");
}

TEST_F(MinimapTest, TheHeroIsTheArrowInTheMiddleAndTheMapFollowsIt) {
  tw.Step();
  const Color arrow = At(64, 62), road = At(64, 20);
  EXPECT_FALSE(Near(arrow, At(64, 20))) << "the arrow is not the road under it";
  hero->transform()->SetPosition(Vec3(30, 0, 0));  // onto the pavement, 30 m east
  tw.Step();
  EXPECT_FLOAT_EQ(map->centre().x, 30.0f);
  EXPECT_TRUE(Near(At(64 - 30, 20), road) && Near(At(64 - 30, 108), road)) << "the road now runs 30 m to the left";
  EXPECT_FALSE(Near(At(64, 100), road)) << "pavement under the hero";
  EXPECT_TRUE(Near(At(64, 62), arrow)) << "the arrow stays in the middle";
  EXPECT_FALSE(Near(At(64, 62 - 12), arrow));

  // No hero about (in a vehicle, say): the map follows the view.
  hero->SetActive(false);
  camera->transform()->SetPosition(Vec3(-12, 3, 5));
  tw.Step();
  EXPECT_FLOAT_EQ(map->centre().x, -12.0f);
  EXPECT_FLOAT_EQ(map->centre().y, 5.0f);
}

TEST_F(MinimapTest, PoliceAreMarkedWhereTheyAreAndAtTheRimWhenFar) {
  tw.Step();
  const int before = map->redraws();
  tw.Step(3);
  EXPECT_EQ(map->redraws(), before) << "nothing moved: no new picture";

  GameObject* cop = tw.Create("Officer");
  cop->transform()->SetPosition(Vec3(20, 0, 20));  // 20 m east, 20 m north
  auto* mark = cop->AddComponent<TestMark>();
  tw.Step();
  EXPECT_GT(map->redraws(), before);
  const Vec2 at = map->PictureOf(cop->transform()->position());
  EXPECT_NEAR(at.x, 64 + 20, 0.01f);
  EXPECT_NEAR(at.y, 64 - 20, 0.01f);
  const Color dot = At(84, 44);
  EXPECT_GT(dot.r, 0.8f);
  EXPECT_LT(dot.g, 0.3f);

  // Far to the north-west: on the rim, in its direction.
  cop->transform()->SetPosition(Vec3(-500, 0, 500));
  tw.Step();
  EXPECT_FALSE(Near(At(84, 44), dot)) << "gone from where it was";
  const int rim = static_cast<int>(64 - (64 - 4) / std::sqrt(2.0f));
  EXPECT_TRUE(Near(At(rim, rim), dot));

  // What is not police is not marked.
  mark->kind = MinimapMarkKind::None;
  tw.Step();
  EXPECT_FALSE(Near(At(rim, rim), dot));
}

TEST_F(MinimapTest, OfficersAndPoliceCarsAreMarkedByTheirCleanUpsCopFlag) {
  tw.Step();
  GameObject* officer = tw.Create("Officer");
  officer->transform()->SetPosition(Vec3(-20, 0, -20));
  auto* cleanup = officer->AddComponent<DistanceCleanup>();
  cleanup->human = true;
  tw.Step();
  const Color clear = At(44, 84);
  cleanup->cop = true;
  tw.Step();
  const Color dot = At(44, 84);
  EXPECT_FALSE(Near(dot, clear)) << "an officer is marked";
  EXPECT_GT(dot.r, 0.8f);
  cleanup->cop = false;
  tw.Step();
  EXPECT_TRUE(Near(At(44, 84), clear)) << "a pedestrian is not";
}

TEST_F(MinimapTest, WithoutALayoutItDrawsNothing) {
  map->worldMax = map->worldMin;
  map->roads.clear();
  tw.Step(2);
  EXPECT_EQ(map->redraws(), 0);
  UiDrawList list;
  list.screenWidth = 960;
  list.screenHeight = 540;
  UiSystem::Of(tw.world()).BuildDrawList(list);
  for (const UiQuad& q : list.quads) EXPECT_NE(q.texture, &map->picture());
}

TEST(MinimapInTheCity, TheHudsMapHoldsTheCitysStreetsAndCentresOnTheHero) {
  RegisterAllTypes();
  LoadLayerNames();
  TestWorld tw;
  tw.world().SetSceneSource(std::make_unique<JsonSceneSource>());
  tw.world().LoadSceneNow(*tw.world().FindBuildEntry("City"));
  tw.Step(2);
  ASSERT_TRUE(TimelineManager::Instance());
  TimelineManager::Instance()->SkipCutscene();  // the introduction hides the HUD while it runs
  tw.Step(3);
  Minimap* map = FindObjectOfType<Minimap>();
  ASSERT_TRUE(map);
  EXPECT_GE(map->roads.size(), 14u) << "seven avenues and seven streets";
  EXPECT_GE(map->buildings.size(), 60u);
  EXPECT_EQ(map->parks.size(), 1u);
  EXPECT_EQ(map->plazas.size(), 1u);
  GameObject* hero = GameObject::FindWithTag("Player");
  ASSERT_TRUE(hero);
  EXPECT_NEAR(map->centre().x, hero->transform()->position().x, 0.01f);
  EXPECT_NEAR(map->centre().y, hero->transform()->position().z, 0.01f);
  EXPECT_GT(map->redraws(), 0);
  UiDrawList list;
  list.screenWidth = 960;
  list.screenHeight = 540;
  UiSystem::Of(tw.world()).BuildDrawList(list);
  int shown = 0;
  for (const UiQuad& q : list.quads) shown += q.texture == &map->picture();
  EXPECT_EQ(shown, 1) << "the picture is on the HUD";
}

}  // namespace
}  // namespace game

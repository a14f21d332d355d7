/*
 * Checks how the wanted level rises with kills, falls with time and sends police. A kill enters
 * through UpdateWantedLevel, which counts it towards the next row of the table; meeting that row's
 * number raises the level, lights a star and starts a dispatcher that spawns police in repeated
 * runs. Stepping the world moves the cool-down and the dispatchers on, and each cool-down that
 * runs out takes one star off. The fixture prepares the scene first, then a test fills the table,
 * and any templates it needs, before its first kill. Callbacks from the rows write to a shared
 * list, so tests can check their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/data/content.h"
#include "engine/data/scene_builder.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/testing/test_world.h"
#include "game/city/ai_behaviour.h"
#include "game/city/wanted_level_manager.h"
#include "game/game_types.h"
#include "game/hud/gameplay_ui_handler.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;

// One level of the table in short form: {1, 0, 2, 100} asks for one kill, no cars, two officers
// and a cool-down of 100 s. The kills are those needed from the level below, not a total since the
// start.
struct Row {
  int kills, cars, officers, coolDown;
};

// A hero at (10, 0, 0), a camera looking along +x, a HUD of five stars and the manager.
class WantedLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    Content::SetRoot(std::string(SKYHOOK_TEST_FIXTURES) + "/fixtures/content");
    LoadLayerNames();
    // Has to be stored before the manager is created, because the manager takes
    // current_level_index from it.
    PlayerPrefs::SetInt("CurrentLevel", 4);
    hero = tw.Create("Hero");
    hero->tag = "Player";
    hero->transform()->SetPosition({10, 0, 0});
    GameObject* cam = tw.Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    // A quarter turn about y points the view along +x, so "behind the camera" means towards
    // smaller x.
    cam->transform()->SetRotation(math::Euler(0, 90, 0));
    GameObject* hudObject = tw.Create("HUD");
    hud = hudObject->AddComponent<GameplayUIHandler>();
    for (int i = 0; i < 5; ++i) hud->wantedLevelStars.emplace_back(tw.Create("Star", hudObject->transform()));
    manager = tw.Create("WantedLevel")->AddComponent<WantedLevelManager>();
    // One second between spawns keeps the timings short. The caps of 10 stay out of the way unless
    // a test lowers them.
    manager->copGenerationWaitTime = 1;
    manager->maxCopNpcsInScene = 10;
    manager->maxCopVehiclesInScene = 10;
  }
  void TearDown() override { Content::SetRoot(""); }

  // Replaces the whole table, so a test may call it more than once. Row 0 becomes level 1. Leaving
  // out maxLevel makes the top level equal to the number of rows; a larger value gives levels that
  // have no row.
  void Table(std::vector<Row> rows, int maxLevel = -1) {
    manager->wantedLevelData.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
      WantedLevelData d;
      d.level = static_cast<int>(i) + 1;
      d.killsRequiredToGainThisLevel = rows[i].kills;
      d.numberOfCopVehicles = rows[i].cars;
      d.numberOfCopNpcs = rows[i].officers;
      d.coolDownTime = rows[i].coolDown;
      // The index is captured by value, so each callback keeps its own level number after the loop
      // has ended.
      d.OnLevelReached.AddListener([this, i] { events.push_back("reached " + std::to_string(i + 1)); });
      d.OnLevelDropped.AddListener([this, i] { events.push_back("dropped " + std::to_string(i + 1)); });
      manager->wantedLevelData.push_back(std::move(d));
    }
    manager->maxWantedLevel = maxLevel < 0 ? static_cast<int>(rows.size()) : maxLevel;
  }
  void Officers() {
    manager->copNpc = {{"templates/officer_probe.json", AssetLoaders::Load<Template>("templates/officer_probe.json")}};
  }
  void Kill(int n = 1) {
    for (int i = 0; i < n; ++i) manager->UpdateWantedLevel();
  }
  // Counts the lit stars wherever they are in the row; it does not check that they are the first
  // ones.
  int Stars() const {
    int n = 0;
    for (auto& s : hud->wantedLevelStars) n += s->activeSelf();
    return n;
  }
  // Objects already marked for destruction are skipped, since they can remain in the world's list
  // until the frame ends.
  std::vector<GameObject*> Spawned(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* go : tw.world().AllGameObjects())
      if (go->name == name && !go->IsDestroying()) out.push_back(go);
    return out;
  }

  TestWorld tw{0.05f};
  GameObject* hero = nullptr;
  GameplayUIHandler* hud = nullptr;
  WantedLevelManager* manager = nullptr;
  std::vector<std::string> events;
};

TEST_F(WantedLevel, EachKillRaisesOneStarUpToTheTopAndTheTopIgnoresKills) {
  Table({{1, 0, 0, 100}, {1, 0, 0, 100}, {1, 0, 0, 100}, {1, 0, 0, 100}, {1, 0, 0, 100}});
  EXPECT_EQ(manager->current_level_index, 4) << "the stored level being played";
  EXPECT_EQ(WantedLevelManager::Instance(), manager);
  for (int kill = 1; kill <= 7; ++kill) {
    Kill();
    // Seven kills against five levels: the last two find the level at the top and change nothing.
    int expected = std::min(kill, 5);
    EXPECT_EQ(manager->currentWantedLevel, expected) << "kill " << kill;
    EXPECT_EQ(Stars(), expected) << "kill " << kill;
  }
  // Each rise sets the count back to 0, and kills at the top are not added to it.
  EXPECT_EQ(manager->killCount(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"reached 1", "reached 2", "reached 3", "reached 4", "reached 5"}));
  tw.Step();
  EXPECT_EQ(manager->hero(), hero->transform()) << "the hero is found by its tag";
}

TEST_F(WantedLevel, CoolDownTimesFollowTheLevelBeingLeftAndKillsRestartThem) {
  // Level 1 needs one kill and cools down in 3 s, level 2 needs three and cools in 6 s.
  Table({{1, 0, 0, 3}, {3, 0, 0, 6}});
  Kill();
  EXPECT_FLOAT_EQ(manager->coolDownTime(), 3);
  tw.StepSeconds(2);
  Kill();  // one of three toward level 2: the cool-down of level 1 starts again
  EXPECT_EQ(manager->killCount(), 1);
  EXPECT_FLOAT_EQ(manager->sinceLastKill(), 0);
  // 4.5 s have passed since the first kill but 2.5 since the second, so the level would be gone by
  // now if the second had not restarted the timer.
  tw.StepSeconds(2.5f);
  EXPECT_EQ(manager->currentWantedLevel, 1) << "the kill restarted the full 3 s";
  tw.StepSeconds(0.6f);
  EXPECT_EQ(manager->currentWantedLevel, 0);
  EXPECT_EQ(Stars(), 0);
  EXPECT_EQ(manager->killCount(), 1) << "a drop keeps the kill count";

  // Up to level 2 and down again: the drop from 2 times the next drop with level 2's 6 s.
  Kill();  // back to 1: the count already meets level 1's one kill
  EXPECT_EQ(manager->currentWantedLevel, 1);
  Kill(3);
  EXPECT_EQ(manager->currentWantedLevel, 2);
  EXPECT_FLOAT_EQ(manager->coolDownTime(), 6);
  tw.StepSeconds(6.05f);
  EXPECT_EQ(manager->currentWantedLevel, 1);
  EXPECT_FLOAT_EQ(manager->coolDownTime(), 6) << "the level left, not the level now";
  // 5.5 s is well past level 1's own 3 s and still short of 6, so it tells the two times apart.
  tw.StepSeconds(5.5f);
  EXPECT_EQ(manager->currentWantedLevel, 1);
  tw.StepSeconds(0.6f);
  EXPECT_EQ(manager->currentWantedLevel, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"reached 1", "dropped 1", "reached 1", "reached 2", "dropped 2",
                                              "dropped 1"}));
}

TEST_F(WantedLevel, TheTopLevelCoolsDownWhileTheHeroKeepsKillingThenOneStarAtATime) {
  Table({{1, 0, 0, 2}, {1, 0, 0, 2}, {1, 0, 0, 2}});
  Kill(3);
  tw.StepSeconds(1);
  Kill();  // at the top: neither counted nor a restart of the cool-down
  EXPECT_EQ(manager->killCount(), 0);
  // 1 + 1.02 = 2.02 s since the third kill, just over the 2 s of the row. A restart by the fourth
  // kill would still leave three stars here.
  tw.StepSeconds(1.02f);
  EXPECT_EQ(Stars(), 2);
  for (int stars = 1; stars >= 0; --stars) {
    // Each star takes a full cool-down of its own: 1.9 s is too early, and 0.12 more makes 2.02.
    tw.StepSeconds(1.9f);
    EXPECT_EQ(Stars(), stars + 1) << "not yet";
    tw.StepSeconds(0.12f);
    EXPECT_EQ(Stars(), stars);
  }
  tw.StepSeconds(10);
  EXPECT_EQ(manager->currentWantedLevel, 0) << "at 0 the counter cycles with no effect";
  EXPECT_EQ(Stars(), 0);
}

TEST_F(WantedLevel, OfficersArriveBehindTheViewUpToTheRowsNumberFromRunsSideBySide) {
  Table({{1, 0, 2, 100}, {1, 0, 3, 100}});
  Officers();
  // The manager finds the hero during a step, and the spawn place is worked out from where he
  // stands.
  tw.Step();
  Kill();
  ASSERT_EQ(Spawned("Officer(Clone)").size(), 1u) << "the first officer comes at once";
  GameObject* first = Spawned("Officer(Clone)")[0];
  Vec3 at = first->transform()->position();
  // The hero's x of 10 less 20 gives -10, as the view runs along +x.
  EXPECT_NEAR(at.x, 10 - 20, 1e-4) << "20 m behind the camera's view";
  EXPECT_NEAR(at.y, 5, 1e-4);
  EXPECT_NEAR(at.z, 0, 1e-4);
  EXPECT_EQ(first->GetComponent<AIBehaviour>()->agentCurrentState, AgentState::Insane) << "sent in to attack";
  tw.StepSeconds(1.02f);
  EXPECT_EQ(Spawned("Officer(Clone)").size(), 2u);
  // Further runs add nobody: the row's 2 is the number to have in the scene, not the number to
  // send each time.
  tw.StepSeconds(5);
  EXPECT_EQ(manager->currentNumberOfCopNpcsInScene, 2);
  Kill();
  tw.StepSeconds(25);
  // Two dispatchers are at work, but they share one count, so the total stops at level 2's 3
  // instead of adding up to 5.
  EXPECT_EQ(manager->currentNumberOfCopNpcsInScene, 3);
  EXPECT_EQ(Spawned("Officer(Clone)").size(), 3u);
  EXPECT_EQ(manager->dispatchers(), 2) << "one dispatcher per rise, both still running";

  // An officer gone from the count is replaced by the next run.
  Destroy(first);
  // Destroy alone does not tell the manager, so the test lowers the count itself. The count, not
  // the objects present, decides whether another is sent.
  --manager->currentNumberOfCopNpcsInScene;
  tw.StepSeconds(11);
  EXPECT_EQ(manager->currentNumberOfCopNpcsInScene, 3);
  EXPECT_EQ(Spawned("Officer(Clone)").size(), 3u);
}

TEST_F(WantedLevel, ARowAboveTheSceneCapIsFilledAndACarCountsAsAnOfficerToo) {
  Table({{1, 1, 3, 100}});
  Officers();
  manager->maxCopNpcsInScene = 1;
  manager->copVehicles = {
      {"templates/police_car_probe.json", AssetLoaders::Load<Template>("templates/police_car_probe.json")}};
  tw.Step();
  Kill();
  tw.StepSeconds(5);
  EXPECT_EQ(Spawned("Officer(Clone)").size(), 3u) << "the cap is tested once, before the first spawn";
  ASSERT_EQ(Spawned("PoliceCar(Clone)").size(), 1u);
  EXPECT_NEAR(Spawned("PoliceCar(Clone)")[0]->transform()->position().z, 4, 1e-4) << "the template's own place";
  EXPECT_EQ(manager->currentNumberOfCopVehiclesInScene, 1);
  // Three officers and the car make 4, as a police car raises both counters.
  EXPECT_EQ(manager->currentNumberOfCopNpcsInScene, 4);
}

TEST_F(WantedLevel, ADispatcherEndsOnceTheHeroIsNoLongerWanted) {
  struct Case {
    const char* what;
    Row row;
  };
  // Still spawning when the level drops; and done spawning, found at 0 when its next run starts.
  for (Case c : {Case{"inside the officers' loop", {1, 0, 50, 3}}, Case{"at the start of a run", {1, 0, 0, 3}}}) {
    SCOPED_TRACE(c.what);
    Table({c.row});
    Officers();
    // The manager and its count carry over from the first case to the second, so each case
    // measures the difference.
    int before = manager->currentNumberOfCopNpcsInScene;
    Kill();
    EXPECT_EQ(manager->dispatchers(), 1);
    tw.StepSeconds(3.1f);
    EXPECT_EQ(manager->currentWantedLevel, 0);
    // Long enough for a dispatcher waiting between runs to begin its next one and see level 0.
    tw.StepSeconds(12);
    EXPECT_EQ(manager->dispatchers(), 0);
    int spawned = manager->currentNumberOfCopNpcsInScene - before;
    tw.StepSeconds(30);
    EXPECT_EQ(manager->currentNumberOfCopNpcsInScene - before, spawned) << "nothing comes any more";
    // Spawns at about 0, 1, 2 and 3 s fit in before the drop, hence 4 at most.
    EXPECT_LE(spawned, c.row.officers == 0 ? 0 : 4);
  }
}

TEST_F(WantedLevel, LevelsOutsideTheTableReadNoRowAndAnEmptyListSpawnsNothing) {
  Table({{1, 2, 0, 100}, {1, 2, 0, 100}}, /*maxLevel=*/5);  // two rows for five levels
  manager->copVehicles.clear();
  // Two kills use up the two rows. The other two are not even counted, because there is no row to
  // count them towards.
  Kill(4);
  EXPECT_EQ(manager->currentWantedLevel, 2) << "no row for level 3: the kills do not raise it";
  EXPECT_EQ(manager->killCount(), 0);
  tw.StepSeconds(15);
  EXPECT_EQ(manager->currentNumberOfCopVehiclesInScene, 0) << "no car templates: the phase is skipped";
  EXPECT_EQ(manager->dispatchers(), 2);

  // Levels written from outside the table: above it no row is read, below 0 nothing happens.
  manager->currentWantedLevel = 7;
  Kill();
  EXPECT_EQ(manager->currentWantedLevel, 7);
  // 101 s is past one cool-down of 100 and too short for two, so a single level goes, from 7 to 6.
  tw.StepSeconds(101);
  EXPECT_EQ(manager->currentWantedLevel, 6) << "drops without a row of its own";
  manager->currentWantedLevel = -1;
  Kill();
  // Two cool-downs' worth of time, in which a level below 0 must not sink further.
  tw.StepSeconds(200);
  EXPECT_EQ(manager->currentWantedLevel, -1);
  EXPECT_EQ(manager->killCount(), 0);
}

// Takes the conditions away one at a time: first the level is too low, then another level is being
// played, and last both fit but the scene has no level mode. None of them may start the cool-down
// or change the time scale.
TEST_F(WantedLevel, TheFifthLevelsRulesWaitForTheLevelMode) {
  Table({{1, 0, 0, 100}, {1, 0, 0, 100}, {1, 0, 0, 100}, {1, 0, 0, 100}, {1, 0, 0, 100}});
  Kill(3);
  manager->check_level_4();  // level 3: nothing
  EXPECT_FALSE(manager->is_cool_down);
  Kill();
  manager->current_level_index = 2;
  manager->check_level_4();  // another level: nothing
  manager->current_level_index = 4;
  manager->check_level_4();  // no level-mode level in this scene: nothing either
  manager->check_cool_down();
  EXPECT_FALSE(manager->is_cool_down);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace game

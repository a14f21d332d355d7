// The LevelMode scene as shipped: its levels' bindings played through, with the hero moved
// where the level sends it and the buttons pressed as the player would.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/city/wanted_level_manager.h"
#include "game/game_types.h"
#include "game/missions/my_level.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;

// Loads the shipped scene at a chosen level and plays it from outside: buttons are pressed by
// invoking their listeners, the hero is moved by setting his position, and the results are read
// from the objects shown, the stored values and the time scale. Load comes first, since the other
// helpers look objects up in the loaded scene.
class LevelModeScene : public ::testing::Test {
 protected:
  // The two values are stored before the scene loads, because they choose the level and the
  // campaign that its manager takes up. The types are registered before the scene's data is built
  // into objects.
  void Load(int level, int crime) {
    RegisterAllTypes();
    LoadLayerNames();
    PlayerPrefs::SetInt("CurrentLevel", level);
    PlayerPrefs::SetInt("Crime", crime);
    tw.world().SetSceneSource(std::make_unique<JsonSceneSource>());
    tw.world().LoadSceneNow(*tw.world().FindBuildEntry("LevelMode"));
    tw.Step();
  }
  // Builds each object's full path from its root down and returns the first that equals the one
  // asked for, or null. A plain name such as "Hero" therefore finds only an object without a
  // parent.
  GameObject* Obj(const std::string& path) {
    for (GameObject* go : tw.world().AllGameObjects()) {
      std::string p = go->name;
      for (Transform* t = go->transform()->parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
      if (p == path) return go;
    }
    return nullptr;
  }
  // A missing object also counts as not shown, so a false answer does not prove that the path
  // exists.
  bool Shown(const std::string& path) {
    GameObject* go = Obj(path);
    return go && go->activeInHierarchy();
  }
  void Click(const std::string& path) {
    ASSERT_TRUE(Shown(path)) << path;
    Obj(path)->GetComponent<Button>()->onClick.Invoke();
  }
  // Three steps, 0.15 s, let the triggers at the new place respond before the test looks.
  void MoveHeroTo(const std::string& path) {
    GameObject* hero = Obj("Hero");
    hero->transform()->SetPosition(Obj(path)->transform()->position());
    tw.Step(3);
  }

  TestWorld tw{0.05f};
};

TEST_F(LevelModeScene, TheRoundsOfTheThirdLevelHandOverFromCornerToCornerToTheCompletePanel) {
  Load(2, 0);
  EXPECT_TRUE(Shown("Environment"));
  Click("LevelModeUI/ObjectivePanel/Card/StartButton");
  EXPECT_FALSE(Shown("LevelModeUI/ObjectivePanel"));
  for (int k = 0; k < 3; ++k) {
    const std::string corner = "Levels/Level3_Rounds/Corner" + std::to_string(k);
    SCOPED_TRACE(corner);
    EXPECT_TRUE(Shown(corner));
    EXPECT_TRUE(Shown("LevelModeUI/Hint_normal2_obj" + std::to_string(k) + "_hint"));
    MoveHeroTo(corner);
    EXPECT_FALSE(Shown(corner));
    EXPECT_FALSE(Shown("LevelModeUI/Hint_normal2_obj" + std::to_string(k) + "_hint"));
  }
  const int reward = Obj("Levels/Level3_Rounds")->GetComponent<My_Level>()->completionReward;
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), reward);
  // One more than the empty store's 0, although the level played has index 2: the count goes up by
  // one and is not set from the level.
  EXPECT_EQ(PlayerPrefs::GetInt("unlockLevels"), 1);
  EXPECT_TRUE(Shown("LevelModeUI/WaitForAd"));
  // The ad pause runs for about 2.5 s, so 2.6 s reaches the panel.
  tw.StepSeconds(2.6f);
  EXPECT_TRUE(Shown("LevelModeUI/CompletePanel"));
}

TEST_F(LevelModeScene, ACratePushedIntoTheBayIsDeliveredAndCompletesTheLevelAMomentLater) {
  Load(3, 0);
  Click("LevelModeUI/ObjectivePanel/Card/StartButton");
  EXPECT_TRUE(Shown("Levels/Level4_Delivery/LoadingBay/Pallet"));
  EXPECT_TRUE(Shown("Levels/Level4_Delivery/LoadingBay/Beacon"));
  EXPECT_FALSE(Shown("Levels/Level4_Delivery/LoadingBay/Delivered"));
  MoveHeroTo("Levels/Level4_Delivery/LoadingBay");
  EXPECT_TRUE(Shown("Levels/Level4_Delivery/LoadingBay")) << "the hero is no crate";

  GameObject* crate = Obj("Levels/Level4_Delivery/Crate");
  crate->transform()->SetPosition(Obj("Levels/Level4_Delivery/LoadingBay")->transform()->position() + Vec3(0, 0.6f, 0));
  tw.Step(3);
  EXPECT_TRUE(Shown("Levels/Level4_Delivery/LoadingBay/Delivered"));
  EXPECT_FALSE(Shown("Levels/Level4_Delivery/LoadingBay/Pallet"));
  EXPECT_FALSE(Shown("Levels/Level4_Delivery/LoadingBay/Beacon"));
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0) << "not yet";
  // Only three steps, 0.15 s, have passed since the crate was put in; the payment must fall within
  // the next 1.6 s.
  tw.StepSeconds(1.6f);
  EXPECT_GT(PlayerPrefs::GetInt("Coins"), 0);
  EXPECT_FALSE(Shown("Levels/Level4_Delivery/LoadingBay"));
  tw.StepSeconds(2.6f);
  EXPECT_TRUE(Shown("LevelModeUI/CompletePanel"));
}

TEST_F(LevelModeScene, TheHudsPauseButtonStopsTheLevelAndResumeRunsItThroughThePauseAd) {
  Load(0, 0);
  Click("LevelModeUI/ObjectivePanel/Card/StartButton");
  GameObject* pause = nullptr;
  for (GameObject* go : tw.world().AllGameObjects())
    if (go->name == "PauseButton" && go->GetComponent<Button>()) pause = go;
  ASSERT_TRUE(pause);
  pause->GetComponent<Button>()->onClick.Invoke();
  EXPECT_TRUE(Shown("LevelModeUI/PausePanel"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // Cleared so that the line sought below can only come from what follows the resume.
  LogSink::Clear();
  Click("LevelModeUI/PausePanel/Card/ResumeButton");
  EXPECT_FALSE(Shown("LevelModeUI/PausePanel"));
  // Time must run again at once, as the ad pause that follows is counted in game time.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(Shown("LevelModeUI/WaitForAd"));
  tw.StepSeconds(2.6f);
  EXPECT_FALSE(Shown("LevelModeUI/WaitForAd"));
  EXPECT_TRUE(LogSink::Contains("complete one 1 time"));
  EXPECT_TRUE(Shown("Levels/Level1_Run/Marker")) << "the level plays on";
}

TEST_F(LevelModeScene, TheFifthLevelStopsAtFourStarsForItsSecondBriefingAndEndsWhenAStarFades) {
  Load(4, 1);
  auto* wanted = FindObjectOfType<WantedLevelManager>();
  ASSERT_TRUE(wanted);
  wanted->copNpc.clear();  // no officers: the hero is not to fall while lying low
  EXPECT_EQ(Obj("LevelModeUI/ObjectivePanel/Card/CrimeObjectiveText")->GetComponent<Text>()->text,
            "Show the city who runs it: cause trouble until four stars are after you.");
  Click("LevelModeUI/ObjectivePanel/Card/StartButton");
  EXPECT_TRUE(Shown("Levels/Level5_Heat/RaiseTheHeat"));
  EXPECT_TRUE(Shown("LevelModeUI/Hint_levelFive_obj0_hint"));

  // Nine calls bring three stars, the sum being written star by star as 2, 3 and 4; the fourth
  // takes five more, fourteen in all.
  for (int kill = 0; kill < 2 + 3 + 4; ++kill) wanted->UpdateWantedLevel();
  EXPECT_EQ(wanted->currentWantedLevel, 3);
  EXPECT_FALSE(Shown("LevelModeUI/ObjectivePanel"));
  for (int kill = 0; kill < 5; ++kill) wanted->UpdateWantedLevel();
  EXPECT_EQ(wanted->currentWantedLevel, 4);
  // The second briefing, over a stopped game.
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(wanted->is_cool_down);
  EXPECT_TRUE(Shown("LevelModeUI/ObjectivePanel"));
  EXPECT_EQ(Obj("LevelModeUI/ObjectivePanel/Card/ObjectiveText")->GetComponent<Text>()->text,
            "Lie low until a star fades");
  EXPECT_FALSE(Shown("LevelModeUI/ObjectivePanel/Card/CrimeObjectiveText"));
  EXPECT_FALSE(Shown("Levels/Level5_Heat/RaiseTheHeat"));
  EXPECT_TRUE(Shown("Levels/Level5_Heat/LieLow"));
  // These five seconds pass on a stopped clock and must not count: with them the 34 s below would
  // make 39, past the 35 at which the star fades, and the ad pause would already be showing.
  tw.StepSeconds(5);
  EXPECT_EQ(wanted->currentWantedLevel, 4) << "no cool-down while the game stands still";

  Click("LevelModeUI/ObjectivePanel/Card/StartButton");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  tw.StepSeconds(34);
  EXPECT_EQ(wanted->currentWantedLevel, 4);
  EXPECT_FALSE(Shown("LevelModeUI/WaitForAd"));
  tw.StepSeconds(1.5f);  // 35 s without a kill: the fourth star fades
  EXPECT_TRUE(Shown("LevelModeUI/WaitForAd"));
  // The fade alone would leave three stars; zero shows that the level was completed as well.
  EXPECT_EQ(wanted->currentWantedLevel, 0) << "the completion clears it";
  EXPECT_GT(PlayerPrefs::GetInt("Coins"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("unlockLevels"), 1);
  tw.StepSeconds(2.6f);
  EXPECT_TRUE(Shown("LevelModeUI/CompletePanel"));
}

}  // namespace
}  // namespace game

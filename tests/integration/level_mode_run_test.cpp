// The level mode in the real program: headless runs of the LevelMode scene with scripted input
// and a stored progress written before the run, read back from the run report. The hero starts
// on the plaza's eastern pavement facing north; the first level's marker is 26 m ahead.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/prefs/prefs_store.h"
#include "tests/integration/program.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;
using namespace skyhook_test;

class LevelModeRun : public ::testing::Test {
 protected:
  // A fresh store holding `stored`, then `script` played for `frames` frames.
  Json Play(const std::map<std::string, int>& stored, const std::string& script, int frames) {
    fs::remove_all(dir_ / "data");
    {
      engine::PrefsStore store(dir_ / "data");
      for (const auto& [key, value] : stored) EXPECT_TRUE(store.SetInt(key, value));
    }
    return PlayHeadless(dir_, "LevelMode", Fixture(script), frames);
  }
  static bool Shown(const Json& report, const std::string& path) {
    const Json* o = FindObject(report, path);
    return o && (*o)["activeInHierarchy"].get<bool>();
  }
  static int Pref(const Json& report, const std::string& key) { return report["prefs"].value(key, 0); }
  static bool Logged(const Json& report, const std::string& line) {
    for (const Json& l : report["log"])
      if (l["text"] == line) return true;
    return false;
  }
  static void NoErrors(const Json& report) {
    for (const Json& line : report["log"]) EXPECT_NE(line["level"], "error") << line.dump();
  }

  ScratchDir dir_{"skyhook-level-mode"};
};

TEST_F(LevelModeRun, TheFirstLevelIsPlayedFromItsBriefingToItsCompletePanel) {
  // Before START: the briefing over the running game, the level not yet in play.
  Json briefing = Play({}, "level_mode_run.txt", 3);
  EXPECT_TRUE(Shown(briefing, "LevelModeUI/ObjectivePanel"));
  EXPECT_EQ(ComponentFields(briefing, "LevelModeUI/ObjectivePanel/Card/ObjectiveText", "Text")["text"],
            "Warm up: run north along the plaza to the glowing marker.");
  EXPECT_FALSE(Shown(briefing, "Levels/Level1_Run"));
  EXPECT_TRUE(Shown(briefing, "Environment")) << "switched on by the CityActivator";

  // Running: the marker not yet reached.
  Json running = Play({}, "level_mode_run.txt", 80);
  EXPECT_FALSE(Shown(running, "LevelModeUI/ObjectivePanel"));
  EXPECT_TRUE(Shown(running, "Levels/Level1_Run/Marker"));
  EXPECT_TRUE(Shown(running, "LevelModeUI/Hint_normal0_obj0_hint"));
  EXPECT_FALSE(Shown(running, "LevelModeUI/CompletePanel"));

  Json done = Play({}, "level_mode_run.txt", 240);
  EXPECT_TRUE(Shown(done, "LevelModeUI/CompletePanel"));
  EXPECT_FALSE(Shown(done, "LevelModeUI/WaitForAd"));
  EXPECT_FALSE(Shown(done, "Levels/Level1_Run/Marker")) << "the level put its objective away";
  EXPECT_EQ(done["timeScale"], 1.0);
  EXPECT_EQ(Pref(done, "UnlockedLevel"), 1);
  EXPECT_EQ(Pref(done, "unlockLevels"), 1) << "one more level opens";
  EXPECT_GE(Pref(done, "Coins"), 100);
  EXPECT_LE(Pref(done, "Coins"), 499);
  EXPECT_FALSE(Logged(done, "you are select already completed level"));
  NoErrors(done);

  // NEXT has the focus: Return leads back to the level selection, which knows where from.
  std::ofstream(dir_ / "next.txt") << std::ifstream(Fixture("level_mode_run.txt")).rdbuf() << "frame 245 key Return press\n";
  fs::remove_all(dir_ / "data");
  Json next = PlayHeadless(dir_, "LevelMode", dir_ / "next.txt", 255);
  EXPECT_EQ(next["scene"]["name"], "LevelSelection");
  EXPECT_TRUE(Logged(next, "Static value work")) << "the level selection saw the level completed";
  EXPECT_EQ(Pref(next, "unlockLevels"), 1);
  NoErrors(next);
}

TEST_F(LevelModeRun, ReplayingACompletedLevelPaysAgainButOpensNothing) {
  Json done = Play({{"CurrentLevel", 0}, {"UnlockedLevel", 2}, {"unlockLevels", 3}, {"Coins", 1000}},
                   "level_mode_run.txt", 240);
  EXPECT_TRUE(Shown(done, "LevelModeUI/CompletePanel"));
  EXPECT_EQ(Pref(done, "UnlockedLevel"), 2);
  EXPECT_EQ(Pref(done, "unlockLevels"), 3);
  EXPECT_GE(Pref(done, "Coins"), 1100);
  EXPECT_LE(Pref(done, "Coins"), 1499);
  EXPECT_TRUE(Logged(done, "you are select already completed level"));
}

TEST_F(LevelModeRun, TheFourthLevelsCrateIsPushedUpThePavementIntoItsBay) {
  // The same run north: the crate stands on the pavement ahead, the bay 10 m beyond it.
  Json pushing = Play({{"CurrentLevel", 3}}, "level_mode_run.txt", 60);
  const float startZ = (*FindObject(pushing, "Levels/Level4_Delivery/Crate"))["position"][2].get<float>();
  EXPECT_FALSE(Shown(pushing, "LevelModeUI/CompletePanel"));
  Json done = Play({{"CurrentLevel", 3}}, "level_mode_run.txt", 200);
  EXPECT_GT((*FindObject(done, "Levels/Level4_Delivery/Crate"))["position"][2].get<float>(), startZ + 7)
      << "pushed north";
  EXPECT_TRUE(Shown(done, "LevelModeUI/CompletePanel"));
  EXPECT_GE(Pref(done, "Coins"), 100);
  EXPECT_EQ(Pref(done, "unlockLevels"), 1);
  EXPECT_EQ(Pref(done, "UnlockedLevel"), 0) << "the mark moves only with the level it points at";
  NoErrors(done);
}

TEST_F(LevelModeRun, TheCrimeCampaignBriefsAndPlaysItsOwnLevel) {
  Json r = Play({{"CurrentLevel", 2}, {"Crime", 1}}, "level_mode_run.txt", 20);
  EXPECT_EQ(ComponentFields(r, "LevelModeUI/ObjectivePanel/Card/CrimeObjectiveText", "Text")["text"],
            "Lose yourself in the park, on foot or on the bike parked by the avenue.");
  EXPECT_EQ(ComponentFields(r, "LevelModeUI/ObjectivePanel/Card/ObjectiveText", "Text")["text"], "");
  EXPECT_TRUE(Shown(r, "Levels/Crime3_Park/Park"));
  EXPECT_FALSE(Shown(r, "Levels/Level3_Rounds"));
  NoErrors(r);
}

TEST_F(LevelModeRun, DyingFailsTheLevelAndTryAgainPlaysItAgain) {
  Json dead = Play({}, "level_mode_die.txt", 260);
  Json hero = ComponentFields(dead, "Hero", "PlayerHealthManager");
  ASSERT_TRUE(hero.is_object());
  EXPECT_FALSE(hero["isAlive"].get<bool>());
  EXPECT_TRUE(Shown(dead, "LevelModeUI/FailedPanel"));
  EXPECT_FALSE(Shown(dead, "LevelModeUI/WaitForAd"));
  EXPECT_EQ(dead["timeScale"], 0.0) << "the game stops behind the panel";
  EXPECT_TRUE(Logged(dead, "Faild one 1 time"));
  EXPECT_EQ(Pref(dead, "unlockLevels"), 0);
  EXPECT_EQ(Pref(dead, "Coins"), 0);

  // TRY AGAIN has the focus: Return restarts the level at its briefing.
  std::ofstream(dir_ / "again.txt") << std::ifstream(Fixture("level_mode_die.txt")).rdbuf() << "frame 265 key Return press\n";
  fs::remove_all(dir_ / "data");
  Json again = PlayHeadless(dir_, "LevelMode", dir_ / "again.txt", 275);
  EXPECT_EQ(again["scene"]["name"], "LevelMode");
  EXPECT_EQ(again["timeScale"], 1.0);
  EXPECT_TRUE(Shown(again, "LevelModeUI/ObjectivePanel"));
  EXPECT_FALSE(Shown(again, "LevelModeUI/FailedPanel"));
  EXPECT_TRUE(ComponentFields(again, "Hero", "PlayerHealthManager")["isAlive"].get<bool>());
}

}  // namespace

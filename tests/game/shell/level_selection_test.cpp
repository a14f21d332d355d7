// The level selection and the mode selection on their shipped scenes: which level buttons
// open, what a campaign and a level button store, where they lead, and the ad pauses.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/missions/my_level_manager.h"
#include "game/shell/envselection.h"
#include "game/shell/level_selection.h"
#include "tests/game/shell/menu_scenes.h"

namespace game {
namespace {
using namespace engine;
using game::testing::MenuScene;

// A null reference counts as off, so a check that something is off also passes where the scene has
// no such object; a check that it is on proves both.
bool On(const Ref<GameObject>& go) { return go && go->activeSelf(); }

struct Levels : MenuScene {
  // The base constructor loads the scene, runs `prepare` and steps one frame before the lookup, so
  // tests see the screen after its start and stored settings must come in through `prepare`.
  explicit Levels(const std::function<void()>& prepare = {}) : MenuScene("LevelSelection", prepare) { levels = FindObjectOfType<Level_Selection>(); }
  // Which level buttons are open (interactable with their lock hidden).
  std::vector<bool> Open() const {
    std::vector<bool> out;
    // Buttons and Lockimages are matched by index.
    for (size_t i = 0; i < levels->Buttons.size(); ++i)
      out.push_back(levels->Buttons[i]->interactable && !On(levels->Lockimages[i]));
    return out;
  }
  Level_Selection* levels = nullptr;
};

TEST(Level_Selection, TheStoredCountOpensTheButtonsAndTheProgressMarkDoesNot) {
  struct Case {
    int unlockLevels;  // -1: absent
    int unlockedLevel;
    int open;
    int count;  // the component's unlockLevels
  };
  // The component counts one more than the stored number: 3 becomes 4 and opens buttons 0 to 3.
  // Stored 12 becomes 13, yet only five buttons exist to open. The largest int stays as it is,
  // since adding one would overflow. UnlockedLevel 4 without a stored count still opens one
  // button.
  for (Case c : {Case{-1, 0, 1, 1}, Case{-1, 4, 1, 1}, Case{3, 0, 4, 4}, Case{4, 1, 5, 5}, Case{12, 0, 5, 13},
                  Case{2147483647, 0, 5, 2147483647}}) {
    SCOPED_TRACE(c.unlockLevels);
    Levels l([&] {
      // A negative case writes nothing, so it tests the absent key and not a stored -1.
      if (c.unlockLevels >= 0) PlayerPrefs::SetInt("unlockLevels", c.unlockLevels);
      PlayerPrefs::SetInt("UnlockedLevel", c.unlockedLevel);
    });
    ASSERT_EQ(l.levels->Buttons.size(), 5u);
    std::vector<bool> open(5, false);
    for (int i = 0; i < c.open; ++i) open[static_cast<size_t>(i)] = true;
    EXPECT_EQ(l.Open(), open);
    EXPECT_EQ(l.levels->unlockLevels, c.count);
    // An open button logs its index once during the start and a closed one never does.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(LogSink::Count("number = " + std::to_string(i)), i < c.open ? 1u : 0u);
  }
}

TEST(Level_Selection, ACampaignIsStoredBeforeAnyLevelAndTheConfirmationPassesTheAdPause) {
  Levels l;
  EXPECT_TRUE(On(l.levels->GameMode));
  l.levels->unlockmsgon();
  EXPECT_EQ(PlayerPrefs::GetInt("Crime"), 1);
  EXPECT_TRUE(On(l.levels->PowerMode));
  EXPECT_FALSE(On(l.levels->GameMode));
  l.levels->modeonp();
  EXPECT_FALSE(On(l.levels->PowerMode));
  EXPECT_TRUE(On(l.levels->GameMode));
  l.levels->Powerpanelon();
  // Crime held 1 above, so this 0 has been written since and is not the value of an absent key.
  EXPECT_EQ(PlayerPrefs::GetInt("Crime"), 0);

  l.levels->GameModeOff();
  EXPECT_TRUE(On(l.levels->waitforad));
  // The pause lasts 2.5 s of game time: 2.4 s falls just short of it, and 0.15 s more gives 2.55
  // s, just past it.
  l.tw.StepSeconds(2.4f);
  EXPECT_TRUE(On(l.levels->PowerMode));
  EXPECT_FALSE(On(l.levels->buylevel));
  l.tw.StepSeconds(0.15f);
  EXPECT_FALSE(On(l.levels->waitforad));
  EXPECT_FALSE(On(l.levels->PowerMode));
  EXPECT_TRUE(On(l.levels->buylevel));
  l.levels->Buyleveloff();
  EXPECT_FALSE(On(l.levels->buylevel));
}

TEST(Level_Selection, ALevelButtonStoresTheLevelAndLoadsTheLevelModesLoadingScreen) {
  {
    // A stored 4 opens all five buttons, so the zero-based index 4 below is an open one.
    Levels l([] { PlayerPrefs::SetInt("unlockLevels", 4); });
    l.levels->click_level_btn(4);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 4) << "stored in the same call";
    EXPECT_FALSE(On(l.levels->button_panel));
    // The scene change is carried out by the next step, which is why the stored level is checked
    // before it.
    l.tw.Step();
    // Index 6 is "Loading" in GameOrderSource; "Loading 1" is a different scene, at index 3.
    EXPECT_EQ(l.Active().buildIndex, 6);
    EXPECT_EQ(l.Active().name, "Loading");
  }
  Levels back;
  back.levels->click_back();
  EXPECT_TRUE(On(back.levels->Loading_pnel));
  back.tw.Step();
  EXPECT_EQ(back.Active().buildIndex, 1);
  EXPECT_EQ(back.Active().name, "MainMenu");
}

TEST(Level_Selection, BackFromACompletedLevelTheLoadingPanelShowsForFourAndAHalfSeconds) {
  Levels l([] {
    My_Level_Manager::adoncomplete = true;
    // The screen has to set the scale back to 1 itself, because a wait in game time would never
    // end at 0.
    Time::SetTimeScale(0);
  });
  EXPECT_TRUE(My_Level_Manager::adoncomplete) << "left set until the level mode starts again";
  // The flag is static and outlives this world, so it is cleared by hand to keep later launches
  // from opening on the loading panel. The running wait is not affected.
  My_Level_Manager::adoncomplete = false;
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(LogSink::Count("Static value work"), 1u);
  EXPECT_TRUE(On(l.levels->Loading_pnel));
  l.tw.StepSeconds(4.4f);
  EXPECT_TRUE(On(l.levels->Loading_pnel));
  l.tw.StepSeconds(0.15f);
  EXPECT_FALSE(On(l.levels->Loading_pnel));
  EXPECT_TRUE(On(l.levels->GameMode));
}

TEST(envselection, TheModeConfirmationShowsTheDifficultyAfterTheAdPauseAndTheButtonsLoadByName) {
  struct Run : MenuScene {
    Run() : MenuScene("ModeSelection") { modes = FindObjectOfType<envselection>(); }
    envselection* modes = nullptr;
  };
  {
  Run r;
  ASSERT_TRUE(r.modes);
  r.modes->modeselectionoff();
  EXPECT_TRUE(On(r.modes->waitforad));
  // Same bracket around 2.5 s as for the level selection.
  r.tw.StepSeconds(2.4f);
  EXPECT_FALSE(On(r.modes->Diff));
  r.tw.StepSeconds(0.15f);
  EXPECT_FALSE(On(r.modes->waitforad));
  EXPECT_TRUE(On(r.modes->Diff));
  EXPECT_TRUE(On(r.modes->Modeselection)) << "the mode panel stays under it";
  r.modes->Difficuliyoff();
  EXPECT_FALSE(On(r.modes->Diff));
  EXPECT_TRUE(On(r.modes->Modeselection));
  r.modes->Nextscreen();
  r.tw.Step();
  EXPECT_EQ(r.Active().name, "Loading 1");
  }
  Run back;
  back.modes->backscene();
  back.tw.Step();
  EXPECT_EQ(back.Active().name, "MainMenu");
}

}  // namespace
}  // namespace game

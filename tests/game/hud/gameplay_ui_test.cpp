/*
 * Drives a GameplayUIHandler on a hand-built HUD and reads the results back from the widgets wired
 * to it. The fixture fills in the references while the root is inactive and then activates it, so
 * Awake finds them in place. The star, bar and canvas tests call a method and look at once. The
 * coin and mission text tests step the world, because those changes happen over frames.
 */
#include <gtest/gtest.h>

#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas_group.h"
#include "game/game_types.h"
#include "game/hud/gameplay_ui_handler.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;

class Hud : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    GameObject* root = tw.Create("HUD");
    // Inactive until the wiring is done: on an active root, Awake would run before the handler has
    // its stars.
    root->SetActive(false);
    group = root->AddComponent<CanvasGroup>();
    hud = root->AddComponent<GameplayUIHandler>();
    for (int i = 0; i < 3; ++i) hud->wantedLevelStars.emplace_back(tw.Create("Star" + std::to_string(i), root->transform()));
    hud->playerHealthBar = tw.Create("Health", root->transform())->AddComponent<Slider>();
    hud->playerHealthBarImg = tw.Create("HealthFill", root->transform())->AddComponent<Image>();
    hud->missionCompleteText = tw.Create("Mission", root->transform())->AddComponent<Text>();
    hud->missionCompleteText->color = Color(1, 0.8f, 0.2f, 1);
    hud->missionCompleteText->gameObject()->SetActive(false);
    hud->coinsText = tw.Create("Coins", root->transform())->AddComponent<Text>();
    hud->colorLow = Color(1, 0, 0, 1);
    hud->colorHigh = Color(0, 1, 0, 1);
    // Switched on by hand so that the zero count in the first test proves Awake turned them off.
    for (auto& s : hud->wantedLevelStars) s->SetActive(true);
    root->SetActive(true);  // Awake hides every star
  }
  int StarsOn() {
    int n = 0;
    for (auto& s : hud->wantedLevelStars) n += s->activeSelf();
    return n;
  }
  TestWorld tw;
  GameplayUIHandler* hud = nullptr;
  CanvasGroup* group = nullptr;
};

TEST_F(Hud, StarsFollowTheWantedLevel) {
  EXPECT_EQ(StarsOn(), 0) << "the stars start all off";
  // Pairs of level and stars expected on. With three stars, 7 lights 3 and -1 lights none. The
  // levels go up and down, so stars must be switched off as well as on. The last pair leaves level
  // 1, which the checks after the loop rely on.
  const std::pair<int, int> cases[] = {{2, 2}, {0, 0}, {7, 3}, {-1, 0}, {3, 3}, {1, 1}};
  for (auto [level, on] : cases) {
    hud->UpdateWantedLevelStars(level);
    EXPECT_EQ(StarsOn(), on) << "level " << level;
  }
  EXPECT_TRUE(hud->wantedLevelStars[0]->activeSelf());
  EXPECT_FALSE(hud->wantedLevelStars[1]->activeSelf());
  EXPECT_EQ(GameplayUIHandler::Instance(), hud);
}

TEST_F(Hud, BarsTakeTheValueAndATintClampedToTheColours) {
  hud->playerHealthBar->maxValue = 2;  // so the slider does not hide the unclamped value
  hud->UpdateHealthBar(1.5f);
  EXPECT_FLOAT_EQ(hud->playerHealthBar->value(), 1.5f);
  EXPECT_EQ(hud->playerHealthBarImg->color, hud->colorHigh);
  hud->UpdateHealthBar(-0.2f);
  EXPECT_EQ(hud->playerHealthBarImg->color, hud->colorLow);
  hud->UpdateHealthBar(0.25f);
  // A quarter of the way from red to green: red is 1 + (0 - 1) × 0.25 = 0.75 and green is 0.25.
  EXPECT_FLOAT_EQ(hud->playerHealthBarImg->color.r, 0.75f);
  EXPECT_FLOAT_EQ(hud->playerHealthBarImg->color.g, 0.25f);
  hud->UpdateEnergyBar(0.5f);  // no energy bar wired: nothing happens, nothing breaks
}

TEST_F(Hud, CoinsMirrorTheStoredValueEveryFrame) {
  PlayerPrefs::SetInt("Coins", 1234);
  tw.Step();
  EXPECT_EQ(hud->coinsText->text, "1234");
  PlayerPrefs::SetInt("Coins", 7);
  tw.Step();
  EXPECT_EQ(hud->coinsText->text, "7");
}

TEST_F(Hud, MissionPassedFadesInOverFortyFiveFramesAndStays) {
  Text* text = hud->missionCompleteText.get();
  hud->TriggerMissionCompleteText(true);
  EXPECT_EQ(text->text, "Mission Passed!");
  EXPECT_TRUE(text->gameObject()->activeSelf());
  // Sampled before any step, because the call itself already makes the first fade step.
  std::vector<float> alphas{text->color.a};
  for (int i = 0; i < 60; ++i) {
    tw.Step();
    alphas.push_back(text->color.a);
  }
  int changes = 0;
  for (size_t i = 0; i + 1 < alphas.size(); ++i) changes += alphas[i] != alphas[i + 1];
  EXPECT_EQ(changes + 1, 45) << "45 steps, the first in the frame of the call";
  // A fade step covers 5% of the gap left to 1, so 45 steps from 0 end near 0.901, short of full
  // opacity.
  EXPECT_NEAR(text->color.a, 1 - std::pow(0.95, 45), 1e-4);
  EXPECT_TRUE(text->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(text->color.r, 1.0f);
}

TEST_F(Hud, WastedShowsForFiveSecondsThenFadesOutAndHides) {
  Text* text = hud->missionCompleteText.get();
  // 0.6 tells the wait from the fade: the fade starts from 1 and ends near 0.099, while a fade
  // from 0.6 would end near 0.060.
  text->color = Color(1, 1, 1, 0.6f);
  hud->TriggerWastedText(false);
  EXPECT_EQ(text->text, "Wasted!");
  tw.StepSeconds(4.9f);
  EXPECT_FLOAT_EQ(text->color.a, 0.6f) << "shown at its own colour while waiting";
  EXPECT_TRUE(text->gameObject()->activeSelf());
  int frames = 0;
  // The cap of 200 frames ends the loop with a failed check if the text never hides.
  while (text->gameObject()->activeSelf() && frames < 200) {
    tw.Step();
    ++frames;
  }
  EXPECT_FALSE(text->gameObject()->activeSelf());
  EXPECT_GE(frames, 45);
  EXPECT_LE(frames, 48);
  EXPECT_NEAR(text->color.a, std::pow(0.95, 45), 1e-4) << "the last colour shown before hiding";
}

TEST_F(Hud, CanvasOffHidesWithoutDisabling) {
  hud->off_canvas();
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  EXPECT_TRUE(hud->isActiveAndEnabled());
  hud->on_canvas();
  EXPECT_FLOAT_EQ(group->alpha(), 1);
}

}  // namespace
}  // namespace game

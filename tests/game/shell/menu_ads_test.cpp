// The menus' ad pauses and the shop's rewarded button with the ad component present: which ad
// each screen asks for, and when; the rewarded coins paid on the press.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "game/missions/my_level_manager.h"
#include "game/shell/character_selection_behaviour.h"
#include "game/shell/envselection.h"
#include "game/shell/level_selection.h"
#include "game/shell/main_menu_ui_handler.h"
#include "tests/game/shell/menu_scenes.h"

namespace game {
namespace {
using namespace engine;
using game::testing::MenuScene;

TEST(MenuAds, EachPauseAsksForItsInterstitialWhenItsFirstWaitIsOver) {
  struct Case {
    const char* scene;
    std::function<void()> start;
    float before;  // seconds of game time until the ad call
    const char* call;
    std::function<bool()> destinationShown;
  };
  const std::vector<Case> cases = {
      {"MainMenu", [] { FindObjectOfType<MainMenuUIHandler>()->GotoCharacterSelection(); }, 2.0f,
       "AppLovin Show interstitial", [] { return FindObjectOfType<MainMenuUIHandler>()->BuySuperhero->activeSelf(); }},
      {"ModeSelection", [] { FindObjectOfType<envselection>()->modeselectionoff(); }, 2.0f,
       "AdMob Show interstitial", [] { return FindObjectOfType<envselection>()->Diff->activeSelf(); }},
      {"LevelSelection", [] { FindObjectOfType<Level_Selection>()->GameModeOff(); }, 2.0f,
       "AdMob Show interstitial", [] { return FindObjectOfType<Level_Selection>()->buylevel->activeSelf(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    MenuScene m(c.scene);
    m.AddAds();
    const size_t from = m.AdMark();
    c.start();
    m.tw.StepSeconds(c.before - 0.1f);
    EXPECT_EQ(m.AdCallsSince(from), std::vector<std::string>{});
    m.tw.StepSeconds(0.15f);
    EXPECT_EQ(m.AdCallsSince(from), std::vector<std::string>{c.call});
    EXPECT_FALSE(c.destinationShown()) << "half a second more before the next panel";
    m.tw.StepSeconds(0.5f);
    EXPECT_TRUE(c.destinationShown());
  }
}

TEST(MenuAds, BackFromACompletedLevelTheInterstitialIsAskedForAfterTwoAndAHalfSeconds) {
  MenuScene m("LevelSelection", [] { My_Level_Manager::adoncomplete = true; });
  My_Level_Manager::adoncomplete = false;
  m.tw.Step();  // the loading panel's routine started with the scene, before the ads were there
  auto* levels = FindObjectOfType<Level_Selection>();
  // The ad component comes in while the panel waits: made, its networks answer within 3 s.
  GameObject* go = m.tw.Create("Ads");
  MyAdsManager* ads = go->AddComponent<MyAdsManager>();
  ads->interstitialAdSequence = AdSequence::Admob_Applovin;
  const size_t from = m.AdMark();
  m.tw.StepSeconds(2.3f);
  auto showsSince = [&] {
    std::vector<std::string> out;
    for (const std::string& call : m.AdCallsSince(from))
      if (call.find("Show") != std::string::npos) out.push_back(call);
    return out;
  };
  EXPECT_EQ(showsSince(), std::vector<std::string>{});
  m.tw.StepSeconds(0.25f);
  EXPECT_EQ(showsSince(), std::vector<std::string>{"AdMob Show interstitial"});
  EXPECT_TRUE(levels->Loading_pnel->activeSelf());
  m.tw.StepSeconds(2.0f);
  EXPECT_FALSE(levels->Loading_pnel->activeSelf());
  EXPECT_TRUE(levels->GameMode->activeSelf());
}

TEST(MenuAds, TheRewardedButtonPaysAThousandCoinsOnThePressWhetherOrNotAVideoIsThere) {
  for (bool videoReady : {true, false}) {
    SCOPED_TRACE(videoReady);
    MenuScene m("MainMenu");
    if (videoReady) {
      m.AddAds();
    } else {
      m.tw.Create("Ads")->AddComponent<MyAdsManager>();  // present, but no network has a video yet
    }
    PlayerPrefs::SetInt("Coins", 40);
    auto* shop = FindObjectOfType<CharacterSelectionBehaviour>();
    const size_t from = m.AdMark();
    shop->Rewardedvideovantor();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1040);
    EXPECT_EQ(shop->coinTextplayer->text, "1040");
    EXPECT_TRUE(shop->Thankyou->activeSelf());
    EXPECT_FALSE(shop->chrlist->activeSelf());
    if (videoReady) {
      EXPECT_EQ(m.AdCallsSince(from), std::vector<std::string>{"AdMob Show rewarded"});
    }
  }
}

}  // namespace
}  // namespace game

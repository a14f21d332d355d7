// The level mode: a run of one level from its briefing to its ending, on a small scene
// (fixtures/level_mode: two campaigns of five levels, the panels, a hero and the wanted level).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/recording_platform.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/data/content.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/text.h"
#include "game/ads/my_ads_manager.h"
#include "game/city/wanted_level_manager.h"
#include "game/game_types.h"
#include "game/hero/player_health_manager.h"
#include "game/missions/city_activator.h"
#include "game/missions/my_level.h"
#include "game/missions/my_level_manager.h"
#include "game/missions/objective_manager.h"
#include "game/missions/pickup.h"
#include "sdk/runtime.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;

// Except for the last two tests, which make small worlds of their own, a test starts with Play: it
// builds a fresh world from the fixture scene with chosen stored values. The test then calls the
// manager's methods as the buttons would, steps time on, and reads the results from active
// objects, stored values, the log and the time scale. Play takes no step, so what is checked right
// after it is the state the load itself leaves.
class LevelMode : public ::testing::Test {
 protected:
  // The content root must be set before Play looks the scene up. The recording platform keeps the
  // opened addresses for the link test, and the log is cleared because its lines are counted.
  void SetUp() override {
    Content::SetRoot(std::string(SKYHOOK_TEST_FIXTURES) + "/fixtures/level_mode");
    RegisterAllTypes();
    Application::SetPlatform(std::make_unique<RecordingPlatform>());
    PlayerPrefs::UseMemoryOnly();
    LogSink::Clear();
  }
  void TearDown() override {
    world_.reset();
    PlayerPrefs::UseMemoryOnly();
    Content::SetRoot("");
  }

  // The level-play scene with these stored values.
  void Play(int level, int crime, int unlockedLevel = 0, int unlockLevels = 0) {
    // The old world is destroyed before the new one is built; the assignment alone would build the
    // new one while the old still lived.
    world_.reset();
    world_ = std::make_unique<TestWorld>(0.05f);  // with a store of its own
    // Written after the world is made, which brings its own store, and before the load, in which
    // the manager reads them.
    PlayerPrefs::SetInt("CurrentLevel", level);
    PlayerPrefs::SetInt("Crime", crime);
    PlayerPrefs::SetInt("UnlockedLevel", unlockedLevel);
    PlayerPrefs::SetInt("unlockLevels", unlockLevels);
    World& w = world_->world();
    w.SetSceneSource(std::make_unique<JsonSceneSource>());
    w.LoadSceneNow(*w.FindBuildEntry("LevelPlay"));
  }
  void Step(int n = 1) { world_->Step(n); }
  void StepSeconds(float s) { world_->StepSeconds(s); }
  // An object by its name, or by the names "parent/child" of its last levels; active or not.
  GameObject* Obj(const std::string& path) const {
    // Cuts at the first slash: "normal2/Objective0" seeks an Objective0 whose direct parent is
    // normal2, so one parent is as far as a path can go. Levels share the names of their
    // objectives, so the plain name would return whichever comes first. Objects being destroyed
    // are passed over.
    const size_t slash = path.find('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (GameObject* go : world_->world().AllGameObjects()) {
      if (go->name != name || go->IsDestroying()) continue;
      if (slash == std::string::npos) return go;
      Transform* parent = go->transform()->parent();
      if (parent && parent->gameObject()->name == path.substr(0, slash)) return go;
    }
    return nullptr;
  }
  bool Active(const std::string& name) const {
    GameObject* go = Obj(name);
    return go && go->activeInHierarchy();
  }
  std::string TextOf(const std::string& name) const { return Obj(name)->GetComponent<Text>()->text; }
  // Looked up at each call, since a restart or a new Play replaces the scene and a kept pointer
  // would be left behind.
  static My_Level_Manager* manager() { return FindObjectOfType<My_Level_Manager>(); }
  My_Level* LevelObject(const std::string& name) const { return Obj(name)->GetComponent<My_Level>(); }
  std::vector<std::string> ActiveLevels() const {
    std::vector<std::string> out;
    for (const char* campaign : {"normal", "crime"})
      for (int i = 0; i < 5; ++i)
        if (Active(campaign + std::to_string(i))) out.push_back(campaign + std::to_string(i));
    return out;
  }

  std::unique_ptr<TestWorld> world_;
};

TEST_F(LevelMode, TheBriefingShowsTheCampaignsTextAndStartPlaysTheChosenLevel) {
  struct Case {
    int level, crime;
    std::string normalText, crimeText, played;
  };
  // Levels 5 and -1 lie outside the indices 0 to 4: both texts keep the dash that stands where
  // nothing is written, and no level comes into play. The index itself is kept as stored, not
  // clamped.
  for (const Case& c : std::vector<Case>{{0, 0, "Normal 0", "-", "normal0"},
                                         {3, 0, "Normal 3", "-", "normal3"},
                                         {2, 1, "-", "Crime 2", "crime2"},
                                         {4, 2, "Normal 4", "-", "normal4"},  // only 1 is the crime campaign
                                         {5, 0, "-", "-", ""},                // beyond the list: nothing
                                         {-1, 1, "-", "-", ""}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " crime " + std::to_string(c.crime));
    Play(c.level, c.crime);
    EXPECT_EQ(manager()->currentLevelIndex, c.level);
    EXPECT_EQ(manager()->selectedLevel, c.level);
    EXPECT_EQ(TextOf("ObjectiveText"), c.normalText);
    EXPECT_EQ(TextOf("CrimeText"), c.crimeText);
    EXPECT_TRUE(Active("ObjectivePanel"));
    EXPECT_TRUE(ActiveLevels().empty());
    Step();
    // The start button: the panel goes, the level comes.
    manager()->start_btn_click();
    EXPECT_FALSE(Active("ObjectivePanel"));
    manager()->Set_Level_GamePlay();
    EXPECT_EQ(ActiveLevels(), c.played.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.played});
    if (!c.played.empty()) {
      EXPECT_TRUE(Active(c.played + "/Objective0"));
    }
  }
}

TEST_F(LevelMode, OnlyTheFifthLevelsStartRunsGameTimeAgain) {
  for (int level : {3, 4}) {
    Play(level, 0);
    // Time is stopped by hand so that the call's effect can be seen: index 3 leaves the scale at
    // 0, index 4 sets it to 1.
    Time::SetTimeScale(0);
    manager()->Set_Level_GamePlay();
    EXPECT_EQ(Time::timeScale(), level == 4 ? 1.0f : 0.0f) << level;
  }
}

TEST_F(LevelMode, CompletionRaisesTheProgressOnlyForTheNewestLevel) {
  struct Case {
    int level, unlockedBefore, countBefore, unlockedAfter, countAfter;
    bool replay;
  };
  // Mark and count are judged separately against the level. In the last row level 3 equals the
  // mark 3, which rises to 4, but lies below the count 4, which stays; the replay line follows the
  // count. With level 4 the mark would become 5 and is held at 4, while the count reaches 5.
  for (const Case& c : std::vector<Case>{
           {0, 0, 0, 1, 1, false},  // a first launch: level 0 opens level 1
           {2, 2, 2, 3, 3, false},
           {2, 3, 3, 3, 3, true},   // completed again: nothing moves
           {1, 3, 3, 3, 3, true},
           {4, 4, 4, 4, 5, false},  // the mark stops at 4; the count goes on
           {3, 3, 4, 4, 4, true},   // the mark follows the level, the count what was played
       }) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Play(c.level, 0, c.unlockedBefore, c.countBefore);
    Step();
    LogSink::Clear();
    manager()->my_level_complete();
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel"), c.unlockedAfter);
    EXPECT_EQ(PlayerPrefs::GetInt("unlockLevels"), c.countAfter);
    EXPECT_EQ(manager()->levelsCounter, c.countAfter);
    EXPECT_EQ(LogSink::Contains("you are select already completed level"), c.replay);
  }
}

TEST_F(LevelMode, TheCompletePanelFollowsTheAdPauseAndTheWantedLevelIsCleared) {
  Play(1, 0);
  Step();
  FindObjectOfType<WantedLevelManager>()->currentWantedLevel = 3;
  // Stopped on purpose: the pause before the panel runs on game time, so a completion that left
  // the scale at 0 would never reach it.
  Time::SetTimeScale(0.0f);
  manager()->my_level_complete();
  EXPECT_EQ(Time::timeScale(), 1.0f) << "the completion runs game time";
  EXPECT_EQ(FindObjectOfType<WantedLevelManager>()->currentWantedLevel, 0) << "at once";
  EXPECT_TRUE(Active("WaitForAd"));
  // 2.4 s and then 0.2 s bracket the 2.5 s pause, with two steps of 0.05 s to spare on either
  // side.
  StepSeconds(2.4f);
  EXPECT_TRUE(Active("WaitForAd"));
  EXPECT_FALSE(Active("CompletePanel"));
  StepSeconds(0.2f);
  EXPECT_FALSE(Active("WaitForAd"));
  EXPECT_TRUE(Active("CompletePanel"));
  EXPECT_FALSE(Active("FailedPanel"));
}

TEST_F(LevelMode, ACompletionWhileTheHeroIsDeadIsIgnoredAndOneWithoutAHeroOrAWantedLevelCounts) {
  Play(0, 0);
  Step();
  Obj("Hero")->GetComponent<PlayerHealthManager>()->GetDamage(1000, nullptr);
  manager()->my_level_complete();
  StepSeconds(3);
  EXPECT_FALSE(Active("CompletePanel"));
  EXPECT_EQ(PlayerPrefs::GetInt("unlockLevels"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel"), 0);

  Play(0, 0);
  Step();
  Obj("Hero")->SetActive(false);  // away in a vehicle
  manager()->wanted_level_manager = {};  // and a scene without a wanted level
  manager()->my_level_complete();
  StepSeconds(3);
  EXPECT_TRUE(Active("CompletePanel"));
  EXPECT_EQ(PlayerPrefs::GetInt("unlockLevels"), 1);
  manager()->my_level_failed();
  StepSeconds(3);
  EXPECT_TRUE(Active("FailedPanel"));
}

TEST_F(LevelMode, ALevelPaysARewardFrom100To499DrawnAnewForEachScene) {
  std::vector<int> rewards;
  Play(3, 1);
  for (int run = 0; run < 60; ++run) {
    manager()->Set_Level_GamePlay();  // the level is created as it first comes into play
    rewards.push_back(LevelObject("crime3")->completionReward);
    // The reward is read before this, because the reload on the next step replaces the level; the
    // new scene then draws again when its level is first activated.
    manager()->restart_click();
    Step();
  }
  for (int r : rewards) {
    EXPECT_GE(r, 100);
    EXPECT_LE(r, 499);
  }
  // Sixty even draws from 400 values give about 56 different ones, so more than 40 leaves wide
  // room for chance, while a fixed value would give just one.
  EXPECT_GT(std::set<int>(rewards.begin(), rewards.end()).size(), 40u) << "drawn, not the scene's 7";
  EXPECT_EQ(LevelObject("normal4")->completionReward, 7) << "a level never in play keeps the scene's value";

  // Completing pays it once, runs OnLevelComplete and puts every objective away.
  PlayerPrefs::SetInt("Coins", 50);
  Obj("normal2")->SetActive(true);
  My_Level* level = LevelObject("normal2");
  int completed = 0;
  // The listener calls the method it is run from. With a reward of 200 the coins must go from 50
  // to 250, not 450, and the counter must stay at 1.
  level->OnLevelComplete.AddListener([&] {
    ++completed;
    level->LevelCompleted();  // bound back to itself: ignored, not endless
  });
  level->LevelCompleted();
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 50 + level->completionReward);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(Active("normal2/Objective0"));
  EXPECT_FALSE(Active("normal2/Objective1"));
  // A second completion later pays again.
  level->LevelCompleted();
  // The guard holds only while a completion is running, so this later call is not ignored.
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 50 + 2 * level->completionReward);
}

TEST_F(LevelMode, FailingShowsTheFailedPanelAfterTheAdPauseAndStopsTheGame) {
  Play(0, 0);
  Step();
  manager()->Set_Level_GamePlay();
  FindObjectOfType<WantedLevelManager>()->currentWantedLevel = 2;
  manager()->my_level_failed();
  EXPECT_TRUE(Active("WaitForAd"));
  StepSeconds(2.4f);
  EXPECT_FALSE(Active("FailedPanel"));
  EXPECT_FALSE(LogSink::Contains("Faild one 1 time"));
  StepSeconds(0.2f);
  EXPECT_TRUE(Active("FailedPanel"));
  EXPECT_FALSE(Active("WaitForAd"));
  EXPECT_EQ(LogSink::Count("Faild one 1 time"), 1u);
  EXPECT_EQ(FindObjectOfType<WantedLevelManager>()->currentWantedLevel, 0);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  StepSeconds(1);
  EXPECT_EQ(Time::timeScale(), 0.0f) << "stopped until restart or the main menu";

  // The main menu runs time again and loads build index 1.
  manager()->main_menu_click();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // The scale changes within the click, the scene only at this step, so the two are checked apart.
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
}

TEST_F(LevelMode, AFailureStartedWhileTimeStandsStillWaitsForIt) {
  Play(0, 0);
  Step();
  Time::SetTimeScale(0);
  // Unlike a completion or the pause ad, a failure does not start time itself: 5 s on a stopped
  // clock bring no panel, and the pause begins to count only when the scale is back at 1.
  manager()->my_level_failed();
  StepSeconds(5);
  EXPECT_FALSE(Active("FailedPanel"));
  Time::SetTimeScale(1);
  StepSeconds(2.6f);
  EXPECT_TRUE(Active("FailedPanel"));
}

TEST_F(LevelMode, RestartPlaysTheSceneAgainAndNextGoesToTheLevelSelection) {
  Play(2, 0);
  Step();
  manager()->Set_Level_GamePlay();
  manager()->my_level_failed();
  StepSeconds(3);
  manager()->restart_click();
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "LevelPlay");
  EXPECT_EQ(Time::timeScale(), 1.0f) << "the new run starts its time";
  EXPECT_TRUE(Active("ObjectivePanel"));
  EXPECT_FALSE(Active("FailedPanel"));
  EXPECT_TRUE(ActiveLevels().empty());

  // This build has no level selection: a clear error, and the level stays.
  EXPECT_FALSE(My_Level_Manager::adoncomplete);
  manager()->next_click();
  // The flag is static and so survives a change of scene; a later run has to clear it itself, as
  // checked at the end of the test.
  EXPECT_TRUE(My_Level_Manager::adoncomplete);
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "LevelPlay");
  EXPECT_TRUE(LogSink::Contains("Scene 'LevelSelection' couldn't be loaded because it is not in the build list."));
  // A new level run clears the flag again.
  manager()->restart_click();
  Step();
  EXPECT_FALSE(My_Level_Manager::adoncomplete);
}

TEST_F(LevelMode, ThePauseAdRunsTimeAndTheEnterExitAdWaitsHalfASecond) {
  Play(0, 0);
  Step();
  Time::SetTimeScale(0);
  manager()->forpause();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(Active("WaitForAd"));
  // 2.1 s falls between the two waits: the log line comes after 2 s, and the notice goes half a
  // second later.
  StepSeconds(2.1f);
  EXPECT_EQ(LogSink::Count("complete one 1 time"), 1u);
  EXPECT_TRUE(Active("WaitForAd"));
  StepSeconds(0.5f);
  EXPECT_FALSE(Active("WaitForAd"));
  EXPECT_FALSE(Active("CompletePanel"));
  EXPECT_EQ(Time::timeScale(), 1.0f);

  manager()->showEnterExitADS();
  StepSeconds(0.4f);
  EXPECT_FALSE(LogSink::Contains("Ad Show"));
  StepSeconds(0.2f);
  EXPECT_EQ(LogSink::Count("Ad Show"), 1u);
}

// With the ad component in the scene, each ending asks for its interstitial when its first wait
// is over, and shows its panel all the same.
TEST_F(LevelMode, TheEndingsAskTheAdComponentForTheirInterstitials) {
  struct Case {
    const char* name;
    // A pointer to a member function lets the loop run the four sequences through the same steps;
    // it is called with ->* on the current manager.
    void (My_Level_Manager::*start)();
    float wait;
    std::string call;
    const char* panel;
  };
  for (const Case& c : std::vector<Case>{
           {"complete", &My_Level_Manager::my_level_complete, 2, "AdMob Show interstitial", "CompletePanel"},
           {"failed", &My_Level_Manager::my_level_failed, 2, "AppLovin Show interstitial", "FailedPanel"},
           {"pause", &My_Level_Manager::forpause, 2, "AppLovin Show interstitial", nullptr},
           {"enter or exit", &My_Level_Manager::showEnterExitADS, 0.5f, "AdMob Show interstitial", nullptr}}) {
    SCOPED_TRACE(c.name);
    Play(0, 0);
    auto* ads = Obj("Managers")->AddComponent<MyAdsManager>();
    ads->interstitialAdSequence = AdSequence::Admob;
    StepSeconds(3);  // both networks ready
    const auto& journal = sdk::Runtime::Of(world_->world()).journal();
    // Builds "source name" strings from the journal's entries from a given index on. The journal
    // is held by reference and grows between the calls, so it is read anew by index each time.
    auto calls = [&journal](size_t from) {
      std::vector<std::string> out;
      for (size_t i = from; i < journal.size(); ++i)
        if (journal[i].kind == "call" && journal[i].name.rfind("Show", 0) == 0)
          out.push_back(journal[i].source + " " + journal[i].name);
      return out;
    };
    // Taken before the start, so that calls made while the networks got ready are left out.
    const size_t from = journal.size();
    (manager()->*c.start)();
    // For a wait of 2 s this looks at 1.9 s and then at 2.1 s, for 0.5 s at 0.4 and 0.6: no call
    // before, exactly one after.
    StepSeconds(c.wait - 0.1f);
    EXPECT_TRUE(calls(from).empty());
    StepSeconds(0.2f);
    EXPECT_EQ(calls(from), std::vector<std::string>{c.call});
    StepSeconds(0.5f);
    if (c.panel) {
      EXPECT_TRUE(Active(c.panel)) << "the sequence does not wait for the ad to close";
    }
    // The instance is static, so without this the next row would begin with the one set in the
    // last world.
    MyAdsManager::instance.Reset();
  }
}

TEST_F(LevelMode, TheStoreLinksOpenWebAddressesOnly) {
  Play(0, 0);
  Step();
  auto* platform = static_cast<RecordingPlatform*>(Application::platform());
  manager()->AnimalLink();
  manager()->CrimeLink();  // the fixture's second link is no web address
  EXPECT_EQ(platform->openedURLs(), std::vector<std::string>{"https://example.com/animal"});
}

// The fifth level's rules on the wanted level: my_level is normal4, whose second objective
// (Objective1) counts its assignments and completions.
TEST_F(LevelMode, TheFifthLevelBriefsItsSecondObjectiveAtFourStarsAndCompletesItOnTheCoolDown) {
  // Levels 3 and 4 run through the same calls; with index 3 the rules on the wanted level must not
  // act, though my_level and the stars are the same.
  for (int level : {3, 4}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Play(level, 0);
    Step();
    manager()->Set_Level_GamePlay();
    // At index 3 the manager plays normal3, so the level that my_level names is switched on by
    // hand.
    Obj("normal4")->SetActive(true);
    auto* wanted = FindObjectOfType<WantedLevelManager>();
    auto* second = Obj("normal4/Objective1")->GetComponent<ObjectiveManager>();
    int assigned = 0, completed = 0;
    second->OnObjectiveAssigned.AddListener([&] { ++assigned; });
    second->OnObjectiveComplete.AddListener([&] { ++completed; });

    wanted->check_cool_down();  // not yet cooling down
    wanted->currentWantedLevel = 3;
    wanted->check_level_4();  // three stars are not enough
    EXPECT_EQ(assigned, 0);
    EXPECT_FALSE(wanted->is_cool_down);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    wanted->currentWantedLevel = 4;
    wanted->check_level_4();
    EXPECT_EQ(assigned, level == 4 ? 1 : 0);
    EXPECT_EQ(wanted->is_cool_down, level == 4);
    EXPECT_EQ(Time::timeScale(), level == 4 ? 0.0f : 1.0f);
    if (level == 4) {
      EXPECT_TRUE(Active("normal4/Objective1"));
    }
    // START on the briefing plays on.
    manager()->Set_Level_GamePlay();
    EXPECT_EQ(Time::timeScale(), 1.0f);

    LogSink::Clear();
    // The order matters: only now, with is_cool_down set by the four stars, does this call
    // complete the second objective.
    wanted->check_cool_down();
    EXPECT_EQ(completed, level == 4 ? 1 : 0);
    EXPECT_EQ(LogSink::Contains("b_ok"), level == 4);
  }
}

// Without the level to brief, stopping the game would stop it for good.
TEST_F(LevelMode, TheFifthLevelsRulesDoNothingWithoutTheirLevel) {
  Play(4, 0);
  Step();
  auto* wanted = FindObjectOfType<WantedLevelManager>();
  // Two ways of having no level are tried: here the reference points at an object without a
  // My_Level, further down it is empty.
  wanted->my_level = Obj("normal3")->GetComponent<My_Level>()->objectives[0];  // no My_Level
  wanted->currentWantedLevel = 5;
  wanted->check_level_4();
  EXPECT_FALSE(wanted->is_cool_down);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  wanted->my_level = {};
  wanted->check_level_4();
  EXPECT_FALSE(wanted->is_cool_down);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// Pickup and CityActivator in a world of their own, with real physics: a crate dropped
// through the trigger.
TEST_F(LevelMode, APickupSwapsItsTwoFiguresForItsFirstChildWhenSomethingTaggedPickEnters) {
  for (const char* tag : {"Untagged", "Player", "pick"}) {
    SCOPED_TRACE(tag);
    TestWorld tw(0.02f);
    GameObject* zone = tw.Create("Bay");
    // Kept inactive while it is put together, so that Pickup first comes into play with ch1 and
    // ch2 already set.
    zone->SetActive(false);
    zone->AddComponent<BoxCollider>()->SetSize({4, 2, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* delivered = tw.Create("Delivered", zone->transform());
    delivered->SetActive(false);
    GameObject* a = tw.Create("Pallet");
    GameObject* b = tw.Create("Beacon");
    // Hidden beforehand so that the check after the first step shows Pickup switching it on.
    a->SetActive(false);
    auto* pickup = zone->AddComponent<Pickup>();
    pickup->ch1 = a;
    pickup->ch2 = b;
    zone->SetActive(true);
    GameObject* crate = tw.Create("Crate");
    crate->tag = tag;
    crate->transform()->SetPosition({0, 4, 0});
    crate->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    crate->AddComponent<Rigidbody>();
    tw.Step();
    EXPECT_TRUE(a->activeSelf()) << "both figures are shown at first";
    EXPECT_TRUE(b->activeSelf());
    // The crate starts 4 up and the bay reaches 1 above its centre. At a gravity of 9.81 the fall
    // in 1.5 s would be about 11 units, well through the trigger.
    tw.StepSeconds(1.5f);  // the crate falls through the bay
    const bool pick = std::string(tag) == "pick";
    EXPECT_EQ(a->activeSelf(), !pick);
    EXPECT_EQ(b->activeSelf(), !pick);
    EXPECT_EQ(delivered->activeSelf(), pick);
  }
}

TEST_F(LevelMode, TheCityActivatorSwitchesTheEnvironmentOn) {
  TestWorld tw;
  GameObject* environment = tw.Create("Environment");
  environment->SetActive(false);
  GameObject* holder = tw.Create("Activator");
  holder->SetActive(false);
  // Environment is set while the holder is inactive; the check below shows that adding the
  // component alone does nothing, and that the activation does the switching.
  holder->AddComponent<CityActivator>()->Environment = environment;
  EXPECT_FALSE(environment->activeSelf());
  holder->SetActive(true);
  EXPECT_TRUE(environment->activeSelf());
}

}  // namespace
}  // namespace game

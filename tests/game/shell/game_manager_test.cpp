/*
 * Runs the game's shell on fixture scenes and checks how the manager applies the stored settings
 * to sound, display, game time and scene loads. Launch builds a fresh world on the Menu scene, and
 * a second Launch(true) in one test acts as a relaunch, because it opens the same settings folder.
 * Sound is held off by a pass that runs every frame, so tests change something, step, and only
 * then look at the sources. Scene loads also take several steps and replace the manager, so it is
 * looked up again through gm() rather than kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/app/application.h"
#include "engine/app/recording_platform.h"
#include "engine/app/screen.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "game/game_types.h"
#include "game/shell/game_manager.h"
#include "game/shell/player_prefs_manager.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    Content::SetRoot(std::string(SKYHOOK_TEST_FIXTURES) + "/fixtures/content");
    RegisterAllTypes();
    // The quit request outlives a world, so one left by an earlier test is cleared here.
    Application::ResetQuit();
    Application::SetPlatform(std::make_unique<RecordingPlatform>());
  }
  void TearDown() override {
    // The world goes first, while the content and settings it ran on are still in place. The
    // settings then move back to memory before their folder is deleted.
    world_.reset();
    PlayerPrefs::UseMemoryOnly();
    Content::SetRoot("");
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_);
  }

  // A launch of the game on the Menu scene; with `persist` the settings live in a file.
  void Launch(bool persist = false) {
    // Assigning the new world directly would construct it while the old one was still alive. The
    // reset keeps the two from overlapping.
    world_.reset();
    world_ = std::make_unique<TestWorld>();
    if (persist) {
      // The folder is chosen once per test, so every later Launch(true) finds what the earlier one
      // stored. The process id keeps test processes running side by side out of each other's
      // files.
      if (dataDir_.empty())
        dataDir_ = std::filesystem::temp_directory_path() / ("skyhook-shell-" + std::to_string(getpid()));
      PlayerPrefs::Open(dataDir_);
    }
    World& w = world_->world();
    w.SetSceneSource(std::make_unique<JsonSceneSource>());
    w.LoadSceneNow(*w.FindBuildEntry("Menu"));
    // The first step lets the scene's managers start and apply the settings before the test looks.
    world_->Step();
  }
  void Step(int n = 1) { world_->Step(n); }
  GameManager* gm() { return GameManager::Instance(); }
  // Hidden objects are not found, so a null result is how the tests check that a button or the
  // overlay is switched off.
  static GameObject* Obj(const char* name) { return GameObject::Find(name); }
  static bool AllSourcesEnabled(bool expected) {
    // With no sources at all this is true for either value, so it only tells something in a scene
    // that has some.
    for (AudioSource* s : FindObjectsOfType<AudioSource>())
      if (s->enabled() != expected) return false;
    return true;
  }

  std::unique_ptr<TestWorld> world_;
  std::filesystem::path dataDir_;
};

TEST_F(Shell, FirstLaunchSwitchesTheSoundOnAndSetsUpTheDisplay) {
  // The counter runs on across tests, so only its growth during this launch is checked.
  int requests = Screen::resolutionRequests();
  Launch();
  EXPECT_EQ(PlayerPrefs::GetInt("FirstRun"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("audio"), 1);
  EXPECT_TRUE(Obj("SoundOn")->activeSelf());
  EXPECT_FALSE(GameObject::Find("SoundOff"));
  EXPECT_TRUE(AllSourcesEnabled(true));
  EXPECT_EQ(Screen::requestedWidth(), 960);
  EXPECT_EQ(Screen::requestedHeight(), 540);
  EXPECT_TRUE(Screen::requestedFullScreen());
  EXPECT_GT(Screen::resolutionRequests(), requests);
  EXPECT_EQ(Application::targetFrameRate(), 20);
  EXPECT_FALSE(Obj("Loading")) << "the loading overlay starts hidden";
  ASSERT_TRUE(gm()->audioSource);
  EXPECT_FALSE(gm()->audioSource->playOnAwake);
  EXPECT_FALSE(gm()->audioSource->loop);
}

TEST_F(Shell, SoundOffHoldsEverySourceOffAndSurvivesSceneChangeAndRelaunch) {
  Launch(true);
  gm()->TriggerAudio(false);
  EXPECT_EQ(PlayerPrefs::GetInt("audio"), 0);
  EXPECT_TRUE(AllSourcesEnabled(false));
  EXPECT_TRUE(Obj("SoundOff")->activeSelf());
  EXPECT_FALSE(GameObject::Find("SoundOn"));

  // A source born later, one that other code switches back on, and one on an object that was
  // hidden when the sound went off, follow by the next frame.
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  hidden->AddComponent<AudioSource>();
  GameObject* late = GameObject::Create("Late");
  late->AddComponent<AudioSource>();
  Obj("Music")->GetComponent<AudioSource>()->SetEnabled(true);
  Step();
  EXPECT_TRUE(AllSourcesEnabled(false));
  hidden->SetActive(true);
  Step();
  EXPECT_TRUE(AllSourcesEnabled(false));
  EXPECT_FALSE(hidden->GetComponent<AudioSource>()->enabled());

  gm()->LoadScene(1);
  Step(4);
  ASSERT_EQ(SceneManager::GetActiveScene().name, "Play");
  // The Play scene has its own manager, which gets one more frame to apply the stored setting to
  // its sources and buttons.
  Step();
  EXPECT_TRUE(AllSourcesEnabled(false));
  EXPECT_TRUE(Obj("SoundOff")->activeSelf());

  // Here FirstRun is still 1, so the launch keeps the stored 0. With FirstRun 0 it would switch
  // the sound on again.
  Launch(true);  // relaunch on the same stored settings
  EXPECT_EQ(PlayerPrefs::GetInt("audio"), 0);
  EXPECT_TRUE(AllSourcesEnabled(false));
}

TEST_F(Shell, QuitClearsFirstRunSoTheNextLaunchTurnsTheSoundOn) {
  Launch(true);
  gm()->TriggerAudio(false);
  gm()->Quit();
  EXPECT_EQ(PlayerPrefs::GetInt("FirstRun"), 0);
  EXPECT_TRUE(Application::IsQuitRequested());
  Step();
  EXPECT_TRUE(AllSourcesEnabled(false)) << "with FirstRun 0 the per-frame pass does nothing";
  Application::ResetQuit();
  // The stored sound setting was switched off above, yet the launch sees FirstRun 0, takes the
  // first-launch path and writes 1 over it.
  Launch(true);
  EXPECT_EQ(PlayerPrefs::GetInt("audio"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("FirstRun"), 1);
  EXPECT_TRUE(AllSourcesEnabled(true));
}

TEST_F(Shell, PauseStopsTimeAndHoldsSoundOffUntilResumed) {
  Launch();
  gm()->Pause(true);
  EXPECT_EQ(Time::timeScale(), 0);
  // Frames still run at time scale 0, which is what lets the per-frame pass switch the sources off
  // during a pause.
  Step();
  EXPECT_TRUE(gm()->forceStopAudio);
  EXPECT_TRUE(AllSourcesEnabled(false));
  EXPECT_TRUE(Obj("SoundOn")->activeSelf()) << "the sound buttons are left as they are";
  gm()->Pause(false);
  EXPECT_EQ(Time::timeScale(), 1);
  Step();
  EXPECT_TRUE(AllSourcesEnabled(true));
}

TEST_F(Shell, RestartWhilePausedWaitsForGameTimeThenReloadsBehindTheOverlay) {
  Launch();
  // The reloaded scene has an object of the same name, so a lookup could not tell old from new.
  // This Ref turns false once the original object is destroyed.
  Ref<GameObject> oldManagers(Obj("MenuManagers"));
  gm()->Pause(true);
  gm()->Restart();
  Step(200);  // 10 s of real time, none of game time
  EXPECT_TRUE(oldManagers);
  EXPECT_FALSE(Obj("Loading"));
  gm()->Pause(false);
  world_->StepSeconds(4.9f);
  EXPECT_FALSE(Obj("Loading")) << "5 s of game time have not passed yet";
  // Steps are 0.05 s, so three more bring the game time to 4.9 + 0.15 = 5.05 s. That is just past
  // the wait, and early enough to catch the overlay before the new scene replaces it.
  Step(3);
  EXPECT_TRUE(Obj("Loading")) << "the overlay is up while the scene loads";
  Step(3);
  EXPECT_FALSE(oldManagers) << "the active scene was loaded anew";
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
  EXPECT_NE(Obj("MenuManagers"), nullptr);
}

// Notes what the loading bar shows at the end of each frame's game code.
struct BarWatcher : Behaviour {
  Ref<Image> bar;
  std::vector<float>* seen = nullptr;
  void LateUpdate() override {
    // The Ref to the bar turns false when its object is destroyed. `seen` has no such check and
    // must be set before the first step that runs with a bar.
    if (bar) seen->push_back(bar->fillAmount());
  }
};

TEST_F(Shell, TheLoadingBarShowsProgressOverNineTenths) {
  Launch();
  std::vector<float> seen;
  auto* watcher = Obj("MenuManagers")->AddComponent<BarWatcher>();
  watcher->bar = Obj("Bar") ? Obj("Bar")->GetComponent<Image>() : nullptr;
  gm()->LoadScene(1);
  // The bar sits out of reach while the overlay is hidden, so it is looked up again here.
  // LoadScene has to show the overlay at once, without a step, for this lookup to succeed.
  watcher->bar = Obj("Bar")->GetComponent<Image>();
  watcher->seen = &seen;
  // Four steps leave only three readings, because the watcher belongs to the Menu scene and goes
  // with it when Play takes over.
  Step(4);
  // Progress 0 (just started), 0.45 (file read), 0.9 (built): the bar 0, half, full.
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Play");
  EXPECT_TRUE(GameManager::Instance() && GameManager::Instance()->gameObject()->name == "PlayManagers")
      << "Instance finds the new scene's manager";
  EXPECT_EQ(PlayerPrefsManager::Instance()->gameObject()->name, "PlayManagers");
}

TEST_F(Shell, ButtonSoundLinksAndPrefsKeys) {
  Launch();
  gm()->PlayButtonAudio();
  EXPECT_EQ(gm()->audioSource->oneShotCount(), 1u);
  gm()->PlayButtonAudio();
  EXPECT_EQ(gm()->audioSource->oneShotCount(), 2u) << "clicks overlap";
  // Without a clip the click is skipped, so the count stays at 2 instead of rising to 3.
  gm()->buttonClickAudio = {};
  gm()->PlayButtonAudio();
  EXPECT_EQ(gm()->audioSource->oneShotCount(), 2u);

  gm()->Redirect("https://example.org/privacy");
  // The cast holds because SetUp installed a RecordingPlatform and nothing in this test replaces
  // it.
  auto* platform = static_cast<RecordingPlatform*>(Application::platform());
  ASSERT_EQ(platform->openedURLs().size(), 1u);
  EXPECT_EQ(platform->openedURLs()[0], "https://example.org/privacy");

  PlayerPrefsManager* prefs = PlayerPrefsManager::Instance();
  prefs->SetPrefs(prefs->coinPrefName, 250);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 250) << "the manager's keys meet the literals";
  EXPECT_EQ(prefs->GetPrefs("CurrentLevel"), 0);
  EXPECT_EQ(prefs->unlockLevelsPrefname, "UnlockedLevel");
  EXPECT_EQ(prefs->selectedCharacterString, "SelectedCharacter");
}

}  // namespace
}  // namespace game

/*
 * Takes the player through one level: Awake loads the chosen level and campaign from stored
 * preferences and shows the text, Set_Level_GamePlay activates the matching level object, and an
 * ending starts a coroutine that waits around an ad. Completion also stores the unlocks. The
 * endings share one pause description, built by AdPause and run by RunLoadingAdPause, and differ
 * in the steps they hang on it. Game time links them: failure stops it, and Awake or the main menu
 * button sets it going again.
 */
#include "game/missions/my_level_manager.h"

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "game/ads/loading_ad_pause.h"
#include "game/city/wanted_level_manager.h"
#include "game/hero/player_health_manager.h"
#include "game/shell/player_prefs_manager.h"

namespace game {
using namespace engine;

namespace {

// A stored value through the stored-settings manager's key when the scene has one; the key is
// the same literal either way.
int GetThroughManager(const std::string PlayerPrefsManager::*key, const char* literal) {
  // The pointer to member chooses which of the manager's key names to use, so one helper serves
  // several stored values. Without a manager the literal is used.
  PlayerPrefsManager* prefs = PlayerPrefsManager::Instance();
  return PlayerPrefs::GetInt(prefs ? prefs->*key : std::string(literal));
}
void SetThroughManager(const std::string PlayerPrefsManager::*key, const char* literal, int value) {
  PlayerPrefsManager* prefs = PlayerPrefsManager::Instance();
  PlayerPrefs::SetInt(prefs ? prefs->*key : std::string(literal), value);
}

// Skips an empty reference, so a panel the scene leaves out needs no test where this is called.
void SetActive(const Ref<GameObject>& object, bool value) {
  if (GameObject* go = object.get()) go->SetActive(value);
}

}  // namespace

// Scene data finds fields and methods by these strings. The values of currentLevelIndex,
// levelsCounter and selectedLevel do not last from there, since Awake replaces them with the
// stored ones.
void My_Level_Manager::Reflect(TypeBuilder<My_Level_Manager>& t) {
  t.base<Behaviour>()
      .field("currentLevelIndex", &My_Level_Manager::currentLevelIndex)
      .field("My_Levels", &My_Level_Manager::My_Levels)
      .field("Crime_Levels", &My_Level_Manager::Crime_Levels)
      .field("My_Objectives", &My_Level_Manager::My_Objectives)
      .field("Crime_Objectives", &My_Level_Manager::Crime_Objectives)
      .field("failed_panel", &My_Level_Manager::failed_panel)
      .field("complete_panel", &My_Level_Manager::complete_panel)
      .field("objective_panel", &My_Level_Manager::objective_panel)
      .field("objectiveUIText", &My_Level_Manager::objectiveUIText)
      .field("CrimeObjUIText", &My_Level_Manager::CrimeObjUIText)
      .field("objective_image", &My_Level_Manager::objective_image)
      .field("wanted_level_manager", &My_Level_Manager::wanted_level_manager)
      .field("levelsCounter", &My_Level_Manager::levelsCounter)
      .field("selectedLevel", &My_Level_Manager::selectedLevel)
      .field("GPpanel", &My_Level_Manager::GPpanel)
      .field("waitforad", &My_Level_Manager::waitforad)
      .field("animalLink", &My_Level_Manager::animalLink)
      .field("crimeLink", &My_Level_Manager::crimeLink)
      .method("start_btn_click", &My_Level_Manager::start_btn_click)
      .method("Set_Level_GamePlay", &My_Level_Manager::Set_Level_GamePlay)
      .method("my_level_complete", &My_Level_Manager::my_level_complete)
      .method("my_level_failed", &My_Level_Manager::my_level_failed)
      .method("forpause", &My_Level_Manager::forpause)
      .method("showEnterExitADS", &My_Level_Manager::showEnterExitADS)
      .method("SetObjectiveText", &My_Level_Manager::SetObjectiveText)
      .method("next_click", &My_Level_Manager::next_click)
      .method("restart_click", &My_Level_Manager::restart_click)
      .method("main_menu_click", &My_Level_Manager::main_menu_click)
      .method("AnimalLink", &My_Level_Manager::AnimalLink)
      .method("CrimeLink", &My_Level_Manager::CrimeLink);
}

// Read from storage on each call and not cached; a value other than 1 means the normal campaign.
bool My_Level_Manager::CrimeCampaign() const { return PlayerPrefs::GetInt("Crime") == 1; }

// Checks the index against the list it is given, because the text and level lists may differ in
// length: index 4 in a list of 4 gives null. The result points into the list and holds only while
// the list is unchanged.
template <class T>
const T* My_Level_Manager::AtLevel(const std::vector<T>& list) const {
  if (currentLevelIndex < 0 || currentLevelIndex >= static_cast<int>(list.size())) return nullptr;
  return &list[currentLevelIndex];
}

void My_Level_Manager::Awake() {
  GPADs = false;
  // The flag is static and outlives the scene, so a value left by an earlier next_click is cleared
  // here.
  adoncomplete = false;
  selectedLevel = PlayerPrefs::GetInt("CurrentLevel");
  levelsCounter = PlayerPrefs::GetInt("unlockLevels");
  // A failed level leaves the scale at 0 and restart_click does not restore it, so this line gets
  // the restarted level moving.
  Time::SetTimeScale(1);
  currentLevelIndex = GetThroughManager(&PlayerPrefsManager::currentLevelPrefName, "CurrentLevel");
  if (CrimeCampaign()) {
    if (const std::string* text = AtLevel(Crime_Objectives))
      if (Text* ui = CrimeObjUIText.get()) ui->text = *text;
  } else {
    if (const std::string* text = AtLevel(My_Objectives))
      if (Text* ui = objectiveUIText.get()) ui->text = *text;
  }
  SetActive(objective_panel, true);
}

void My_Level_Manager::start_btn_click() { SetActive(objective_panel, false); }

void My_Level_Manager::Set_Level_GamePlay() {
  if (const Ref<GameObject>* level = AtLevel(CrimeCampaign() ? Crime_Levels : My_Levels)) SetActive(*level, true);
  SetActive(objective_panel, false);
  if (currentLevelIndex == 4) Time::SetTimeScale(1);
}

void My_Level_Manager::my_level_complete() {
  // A hero gone from the scene (away in a vehicle) is not a dead one.
  if (GameObject* hero = world().FindWithTag("Player"))
    if (auto* health = hero->GetComponent<PlayerHealthManager>())
      if (!health->isAlive) return;
  const int unlocked = GetThroughManager(&PlayerPrefsManager::unlockLevelsPrefname, "UnlockedLevel");
  // Moves on only when the level just played is the newest one unlocked: at 2, finishing level 2
  // stores 3, while replaying level 1 leaves 2. The value is not raised past 4.
  if (unlocked <= 3 && unlocked == currentLevelIndex)
    SetThroughManager(&PlayerPrefsManager::unlockLevelsPrefname, "UnlockedLevel", unlocked + 1);
  // The wait runs as a coroutine, so the unlock below is stored without waiting for the ad pause
  // to end.
  StartCoroutine(waitforloadingadcomplete());
  // A second counter, under its own key. With levelsCounter at 3, level 2 is a replay and adds
  // nothing, while level 3 stores 4; a repeated completion then finds 3 below 4 and adds nothing
  // more.
  if (selectedLevel < levelsCounter) {
    Log("you are select already completed level");
  } else {
    ++levelsCounter;
    PlayerPrefs::SetInt("unlockLevels", levelsCounter);
  }
  if (WantedLevelManager* wanted = wanted_level_manager.get()) wanted->currentWantedLevel = 0;
}

void My_Level_Manager::my_level_failed() { StartCoroutine(waitforloadingadfail()); }

void My_Level_Manager::forpause() { StartCoroutine(waitforloadingadpause()); }

void My_Level_Manager::showEnterExitADS() { StartCoroutine(waitfortheads()); }

void My_Level_Manager::SetObjectiveText(const std::string& _text) {
  if (Text* ui = objectiveUIText.get()) ui->text = _text;
}

void My_Level_Manager::next_click() {
  adoncomplete = true;
  SceneManager::LoadScene("LevelSelection");
}

// Loading the active scene by its own name builds it anew, so Awake runs again and reads the
// stored level afresh.
void My_Level_Manager::restart_click() { SceneManager::LoadScene(SceneManager::GetActiveScene().name); }

void My_Level_Manager::main_menu_click() {
  // The failed ending leaves game time stopped, so it is restored before the menu loads.
  Time::SetTimeScale(1);
  SceneManager::LoadScene(1);
}

void My_Level_Manager::AnimalLink() { Application::OpenURL(animalLink); }

void My_Level_Manager::CrimeLink() { Application::OpenURL(crimeLink); }

// The endings are the loading-ad pause (game/ads/loading_ad_pause.h) with their own steps.
namespace {
// Fills in what the endings have in common; each caller then adds its own steps or changes the
// waits before handing the pause on.
LoadingAdPause AdPause(bool startGameTime, const Ref<GameObject>& panel, LoadingAdCall call) {
  LoadingAdPause pause;
  pause.startGameTime = startGameTime;
  pause.waitPanel = panel;
  pause.waitBefore = My_Level_Manager::kAdWait;
  pause.adCall = call;
  pause.waitAfter = My_Level_Manager::kAfterAd;
  return pause;
}
}  // namespace

Routine My_Level_Manager::waitforloadingadcomplete() {
  LoadingAdPause pause = AdPause(true, waitforad, LoadingAdCall::ShowInterstitialAds);
  // Runs after the waits, through the captured `this`, so it must not be called once this
  // component is gone.
  pause.finalStep = [this] { SetActive(complete_panel, true); };
  return RunLoadingAdPause(std::move(pause));
}

Routine My_Level_Manager::waitforloadingadfail() {
  LoadingAdPause pause = AdPause(false, waitforad, LoadingAdCall::ShowApplovinInterstitial);
  pause.finalStep = [this] {
    SetActive(failed_panel, true);
    Log("Faild one 1 time");
    if (WantedLevelManager* wanted = wanted_level_manager.get()) wanted->currentWantedLevel = 0;
    // Comes last, when the waits are over: they count game time, which no longer advances at scale
    // 0.
    Time::SetTimeScale(0);
  };
  return RunLoadingAdPause(std::move(pause));
}

Routine My_Level_Manager::waitforloadingadpause() {
  // Sets no finalStep, so this pause opens no result panel of its own.
  LoadingAdPause pause = AdPause(true, waitforad, LoadingAdCall::ShowApplovinInterstitial);
  pause.afterAdCall = [] { Log("complete one 1 time"); };
  return RunLoadingAdPause(std::move(pause));
}

Routine My_Level_Manager::waitfortheads() {
  // The short form: no waiting panel, 0.5 s before the ad in place of 2 s, and no wait after it.
  LoadingAdPause pause = AdPause(false, {}, LoadingAdCall::ShowInterstitialAds);
  pause.waitBefore = kAfterAd;
  pause.waitAfter = 0;
  pause.beforeAdCall = [] { Log("Ad Show"); };
  return RunLoadingAdPause(std::move(pause));
}

}  // namespace game

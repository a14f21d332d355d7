/*
 * Opens the level buttons the player has earned and moves between the panels of the level mode's
 * menu. Start first handles a return from a completed level, then unlocks buttons and creates the
 * click sound's source. The button handlers swap panels and pass the player's choices to later
 * scenes through the preferences "Crime" and "CurrentLevel". Two ad pauses, built by
 * waitforloadingad and CompleteLoading, delay a panel change until their final step runs.
 */
#include "game/shell/level_selection.h"

#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "game/ads/loading_ad_pause.h"
#include "game/missions/my_level_manager.h"
#include "game/shell/coins.h"
#include "game/shell/show_panel.h"

namespace game {
using namespace engine;


void Level_Selection::Reflect(TypeBuilder<Level_Selection>& t) {
  t.base<Behaviour>()
      .field("Loading_pnel", &Level_Selection::Loading_pnel)
      .field("button_panel", &Level_Selection::button_panel)
      .field("Buttons", &Level_Selection::Buttons)
      .field("buttonClickAudio", &Level_Selection::buttonClickAudio)
      .field("audioSource", &Level_Selection::audioSource)
      .field("unlockLevels", &Level_Selection::unlockLevels)
      .field("Lockimages", &Level_Selection::Lockimages)
      .field("GameMode", &Level_Selection::GameMode)
      .field("unlockpanel", &Level_Selection::unlockpanel)
      .field("PowerMode", &Level_Selection::PowerMode)
      .field("buylevel", &Level_Selection::buylevel)
      .field("waitforad", &Level_Selection::waitforad)
      .method("click_level_btn", &Level_Selection::click_level_btn)
      .method("click_back", &Level_Selection::click_back)
      .method("PlayButtonAudio", &Level_Selection::PlayButtonAudio)
      .method("Gamemodeon", &Level_Selection::Gamemodeon)
      .method("unlockmsgon", &Level_Selection::unlockmsgon)
      .method("Powerpanelon", &Level_Selection::Powerpanelon)
      .method("modeonp", &Level_Selection::modeonp)
      .method("GameModeOff", &Level_Selection::GameModeOff)
      .method("unlockmsgoff", &Level_Selection::unlockmsgoff)
      .method("Buyleveloff", &Level_Selection::Buyleveloff);
}

void Level_Selection::Start() {
  if (My_Level_Manager::adoncomplete) {
    // Back from a completed level through its next button; the flag stays set until the
    // level mode starts again.
    Time::SetTimeScale(1);
    Log("Static value work");
    ShowPanel(Loading_pnel, true);
    StartCoroutine(CompleteLoading());
  }
  unlockLevels = SaturatingAdd(PlayerPrefs::GetInt("unlockLevels"), 1);  // a stored count at the top stays there
  // A stored count of 2 gives unlockLevels 3 and opens buttons 0, 1 and 2. The signed comparison
  // matters for a negative count: as size_t it would become huge and open everything. The loop
  // also ends at the shorter of the two lists, since each button is paired with the lock image of
  // the same index.
  for (size_t p = 0; static_cast<long>(p) < static_cast<long>(unlockLevels) && p < Buttons.size() && p < Lockimages.size(); ++p) {
    if (Buttons[p]) Buttons[p]->interactable = true;
    ShowPanel(Lockimages[p], false);
    Log("number = " + std::to_string(p));
  }
  // The source is made at run time and replaces whatever the scene put in audioSource; it stays
  // silent until PlayButtonAudio plays a clip through it.
  AudioSource* source = gameObject()->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->loop = false;
  audioSource = source;
}

void Level_Selection::click_level_btn(int a) {
  ShowPanel(button_panel, false);
  // Stored before the load, so the chosen level is in the preferences by the time the next scene
  // starts.
  PlayerPrefs::SetInt("CurrentLevel", a);
  SceneManager::LoadScene(6);
}

void Level_Selection::click_back() {
  ShowPanel(button_panel, false);
  ShowPanel(Loading_pnel, true);
  SceneManager::LoadScene(1);
}

void Level_Selection::PlayButtonAudio() {
  if (audioSource && buttonClickAudio) audioSource->PlayOneShot(buttonClickAudio);
}

void Level_Selection::Gamemodeon() { ShowPanel(GameMode, true); }

// Does the same panel swap as Powerpanelon; the two differ in the campaign they store, 1 for crime
// here and 0 for normal there.
void Level_Selection::unlockmsgon() {
  ShowPanel(PowerMode, true);
  ShowPanel(GameMode, false);
  PlayerPrefs::SetInt("Crime", 1);
}

void Level_Selection::Powerpanelon() {
  ShowPanel(PowerMode, true);
  ShowPanel(GameMode, false);
  PlayerPrefs::SetInt("Crime", 0);
}

// The way back from the power panel; the stored "Crime" value stays until a campaign is picked
// again.
void Level_Selection::modeonp() {
  ShowPanel(PowerMode, false);
  ShowPanel(GameMode, true);
}

void Level_Selection::GameModeOff() { StartCoroutine(waitforloadingad()); }

Routine Level_Selection::waitforloadingad() {
  LoadingAdPause pause;
  pause.waitPanel = waitforad;
  pause.adCall = LoadingAdCall::ShowInterstitialAds;
  // The panels change in the final step, so PowerMode stays in place during the ad pause and
  // buylevel appears after it.
  pause.finalStep = [this] {
    ShowPanel(PowerMode, false);
    ShowPanel(buylevel, true);
  };
  return RunLoadingAdPause(std::move(pause));
}

// The loading panel is the wait panel here; Start has shown it already.
Routine Level_Selection::CompleteLoading() {
  LoadingAdPause pause;
  pause.waitPanel = Loading_pnel;
  pause.waitBefore = 2.5f;
  pause.adCall = LoadingAdCall::ShowInterstitialAds;
  pause.waitAfter = 2.0f;
  // The final step opens the campaign choice, so a player back from a level skips the button that
  // calls Gamemodeon.
  pause.finalStep = [this] { ShowPanel(GameMode, true); };
  return RunLoadingAdPause(std::move(pause));
}

void Level_Selection::unlockmsgoff() { ShowPanel(unlockpanel, false); }
void Level_Selection::Buyleveloff() { ShowPanel(buylevel, false); }

}  // namespace game

/*
 * Drives the main menu by switching panels on and off around one shared character display. Start
 * finds the prefs manager and the character shop and then goes through GotoHome, which puts the
 * selected character on show and refreshes the coin texts. The home view and the shop exclude each
 * other, while the remaining panels open on top of them. The shop object may be absent: the
 * handlers then skip the character steps and still switch their panels.
 */
#include "game/shell/main_menu_ui_handler.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "game/ads/loading_ad_pause.h"
#include "game/shell/coins.h"
#include "game/shell/show_panel.h"

namespace game {
using namespace engine;


void MainMenuUIHandler::Reflect(TypeBuilder<MainMenuUIHandler>& t) {
  t.base<Behaviour>()
      .field("mainMenuParent", &MainMenuUIHandler::mainMenuParent)
      .field("Exitpanel", &MainMenuUIHandler::Exitpanel)
      .field("SettingPanel", &MainMenuUIHandler::SettingPanel)
      .field("BuySuperhero", &MainMenuUIHandler::BuySuperhero)
      .field("waitforad", &MainMenuUIHandler::waitforad)
      .field("characterSelectionParent", &MainMenuUIHandler::characterSelectionParent)
      .field("coinText", &MainMenuUIHandler::coinText)
      .field("coinTextplayer", &MainMenuUIHandler::coinTextplayer)
      .field("coinTextplayerBuy", &MainMenuUIHandler::coinTextplayerBuy)
      .field("prefs", &MainMenuUIHandler::prefs)
      .field("characterSelection", &MainMenuUIHandler::characterSelection)
      .field("Character", &MainMenuUIHandler::Character)
      .field("ImageLockOff", &MainMenuUIHandler::ImageLockOff)
      .method("GotoHome", &MainMenuUIHandler::GotoHome)
      .method("GotoCharacterSelection", &MainMenuUIHandler::GotoCharacterSelection)
      .method("UpdateCoinUI", &MainMenuUIHandler::UpdateCoinUI)
      .method("PlayerChrpanel", &MainMenuUIHandler::PlayerChrpanel)
      .method("exitpanelON", &MainMenuUIHandler::exitpanelON)
      .method("exitpanelOff", &MainMenuUIHandler::exitpanelOff)
      .method("GameOff", &MainMenuUIHandler::GameOff)
      .method("backtimainmenu", &MainMenuUIHandler::backtimainmenu)
      .method("SettingPanelON", &MainMenuUIHandler::SettingPanelON)
      .method("SettingPanelOFF", &MainMenuUIHandler::SettingPanelOFF)
      .method("onHeropanel", &MainMenuUIHandler::onHeropanel);
}

void MainMenuUIHandler::Start() {
  // Both references have to be set before GotoHome, which reads the selection through prefs and
  // shows it through characterSelection.
  prefs = PlayerPrefsManager::Instance();
  characterSelection = GetComponentInChildren<CharacterSelectionBehaviour>();
  GotoHome();
}

void MainMenuUIHandler::GotoHome() {
  if (CharacterSelectionBehaviour* shop = characterSelection.get()) {
    if (shop->lockImage) shop->lockImage->gameObject()->SetActive(false);
    // The character on show is hidden before the index changes, so that two do not stand there
    // together.
    shop->HideAll();
    const int selected = prefs ? prefs->GetPrefs("SelectedCharacter") : 0;
    // The stored selection counts from 1 and the index from 0: a stored 3 gives index 2. With
    // nothing stored, 0 - 1 is raised to 0 and the first character is shown.
    shop->currentIndex = std::max(selected - 1, 0);
    shop->DisplayCharacter();
  }
  UpdateCoinUI();
  ShowPanel(mainMenuParent, true);
  ShowPanel(characterSelectionParent, false);
}

void MainMenuUIHandler::GotoCharacterSelection() { StartCoroutine(waitforloadingad()); }

Routine MainMenuUIHandler::waitforloadingad() {
  LoadingAdPause pause;
  pause.waitPanel = waitforad;
  // This pause asks for the AppLovin interstitial, unlike the mode and level selections, which use
  // ShowInterstitialAds.
  pause.adCall = LoadingAdCall::ShowApplovinInterstitial;
  pause.finalStep = [this] { ShowPanel(BuySuperhero, true); };
  return RunLoadingAdPause(std::move(pause));
}

void MainMenuUIHandler::UpdateCoinUI() {
  const std::string text = std::to_string(StoredCoins());
  // The list holds pointers to the members, so the loop works on the fields themselves; a text the
  // scene leaves unset is skipped. Code that changes the balance has to call UpdateCoinUI, as
  // nothing here polls it.
  for (Ref<Text>* t : {&coinText, &coinTextplayer, &coinTextplayerBuy})
    if (*t) (*t)->text = text;
}

void MainMenuUIHandler::PlayerChrpanel() { ShowPanel(Character, true); }
void MainMenuUIHandler::exitpanelON() { ShowPanel(Exitpanel, true); }
void MainMenuUIHandler::exitpanelOff() { ShowPanel(Exitpanel, false); }
void MainMenuUIHandler::GameOff() { Application::Quit(); }

// Lighter than GotoHome: it switches panels but leaves the coin texts and the displayed character
// as they are, so a character browsed in the shop stays on show.
void MainMenuUIHandler::backtimainmenu() {
  ShowPanel(mainMenuParent, true);
  ShowPanel(characterSelectionParent, false);
  ShowPanel(Character, false);
  ShowPanel(ImageLockOff, false);
}

void MainMenuUIHandler::SettingPanelON() { ShowPanel(SettingPanel, true); }
void MainMenuUIHandler::SettingPanelOFF() { ShowPanel(SettingPanel, false); }

void MainMenuUIHandler::onHeropanel() {
  if (CharacterSelectionBehaviour* shop = characterSelection.get()) {
    // currentIndex is kept, so the shop opens on the character that was last displayed.
    shop->HideAll();
    shop->DisplayCharacter();
  }
  ShowPanel(mainMenuParent, false);
  ShowPanel(characterSelectionParent, true);
  // BuySuperhero was opened by the ad pause's final step and is closed here, once the shop is open
  // behind it.
  ShowPanel(BuySuperhero, false);
}

}  // namespace game

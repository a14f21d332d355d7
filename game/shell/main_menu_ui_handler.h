#pragma once
// MainMenuUIHandler: the main menu. The home view shows the coin count and the selected
// character on its stand; the exit and settings panels open over any view; the way into the
// character shop passes an ad pause (the wait panel for 2 s, the AppLovin interstitial, 0.5 s
// more) and the BuySuperhero panel, from which onHeropanel opens the shop.
//
// Scene form: {"type": "MainMenuUIHandler", "fields": {"mainMenuParent": {"ref": "home"},
//   "waitforad": {"ref": "waitPanel"}, "coinText": {"ref": "homeCoins", "component": "Text"}, ...}}
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/text.h"
#include "game/shell/character_selection_behaviour.h"
#include "game/shell/player_prefs_manager.h"

namespace game {

class MainMenuUIHandler : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<MainMenuUIHandler>& t);

  engine::Ref<engine::GameObject> mainMenuParent;
  engine::Ref<engine::GameObject> Exitpanel;
  engine::Ref<engine::GameObject> SettingPanel;
  engine::Ref<engine::GameObject> BuySuperhero;
  engine::Ref<engine::GameObject> waitforad;
  engine::Ref<engine::GameObject> characterSelectionParent;
  engine::Ref<engine::Text> coinText;
  engine::Ref<engine::Text> coinTextplayer;
  engine::Ref<engine::Text> coinTextplayerBuy;
  engine::Ref<PlayerPrefsManager> prefs;
  engine::Ref<CharacterSelectionBehaviour> characterSelection;
  engine::Ref<engine::GameObject> Character;
  engine::Ref<engine::GameObject> ImageLockOff;

  void GotoHome();
  void GotoCharacterSelection();
  void UpdateCoinUI();
  void PlayerChrpanel();
  void exitpanelON();
  void exitpanelOff();
  void GameOff();
  void backtimainmenu();
  void SettingPanelON();
  void SettingPanelOFF();
  void onHeropanel();

  void Start() override;

 private:
  engine::Routine waitforloadingad();
};

}  // namespace game

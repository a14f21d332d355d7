#pragma once
// Level_Selection: the level selection of the level mode. The player picks a campaign (crime
// or normal, stored under "Crime"), confirms it through an ad pause, and picks one of the
// level buttons; the stored count "unlockLevels" opens buttons 0 to that count (never the
// progress mark "UnlockedLevel"). A button stores "CurrentLevel" and loads build index 6, the
// loading screen of the level mode. Coming back from a completed level (the level mode's
// `adoncomplete`) shows the loading panel for 4.5 s, with an interstitial after 2.5 s.
//
// Scene form: {"type": "Level_Selection", "fields": {"Buttons": [{"ref": "level0",
//   "component": "Button"}, ...], "Lockimages": [{"ref": "lock0"}, ...], "GameMode": ...}}
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/button.h"

namespace game {

class Level_Selection : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<Level_Selection>& t);

  engine::Ref<engine::GameObject> Loading_pnel;
  engine::Ref<engine::GameObject> button_panel;
  std::vector<engine::Ref<engine::Button>> Buttons;
  engine::AssetRef<engine::AudioClip> buttonClickAudio;
  engine::Ref<engine::AudioSource> audioSource;
  int unlockLevels = 0;
  std::vector<engine::Ref<engine::GameObject>> Lockimages;
  engine::Ref<engine::GameObject> GameMode;
  engine::Ref<engine::GameObject> unlockpanel;
  engine::Ref<engine::GameObject> PowerMode;
  engine::Ref<engine::GameObject> buylevel;
  engine::Ref<engine::GameObject> waitforad;

  void click_level_btn(int a);
  void click_back();
  void PlayButtonAudio();
  void Gamemodeon();
  void unlockmsgon();
  void Powerpanelon();
  void modeonp();
  void GameModeOff();
  void unlockmsgoff();
  void Buyleveloff();

  void Start() override;

 private:
  engine::Routine waitforloadingad();
  engine::Routine CompleteLoading();
};

}  // namespace game

#pragma once
// CharacterSelectionBehaviour: the character shop of the main menu. The children of
// `charactersParentObject`, in child order, are the playable characters (list position i is
// stored under "Character" + i; the first is always owned). One is on show at a time with its
// three stat bars; an owned one on show becomes the stored "SelectedCharacter" (position + 1),
// a locked one shows its lock, its price and the buy button. Buying spends "Coins"; the
// rewarded-video button pays 1000 coins on the press.
//
// The shop never leaves its list: a stored selection outside it shows the first character, the
// previous and next operations stop at the ends, an empty list shows nothing, an owned
// character is not sold twice, and each bar has one filling routine (a new one stops the last).
// It sits below the main menu's MainMenuUIHandler, whose coin texts it refreshes after a sale.
//
// Scene form: {"type": "CharacterSelectionBehaviour", "fields": {"charactersParentObject":
//   {"ref": "stand/characters"}, "speedBar": {"ref": "speedFill", "component": "Image"}, ...}}
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/player_prefs_manager.h"

namespace game {

class CharacterSelectionBehaviour : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<CharacterSelectionBehaviour>& t);

  engine::Ref<engine::GameObject> charactersParentObject;
  engine::Ref<engine::GameObject> Thankyou;
  engine::Ref<engine::GameObject> nocash;
  engine::Ref<engine::GameObject> chrlist;
  std::vector<engine::Ref<engine::GameObject>> charactersList;
  int currentIndex = 0;
  engine::Ref<engine::GameObject> previousButtonObject;
  engine::Ref<engine::GameObject> nextButtonObject;
  engine::Ref<engine::Image> speedBar;
  engine::Ref<engine::Image> StrengthBar;
  engine::Ref<engine::Image> heightBar;
  engine::Ref<engine::Button> characterBuyButton;
  engine::Ref<engine::Text> characterPriceText;
  engine::Ref<engine::Image> lockImage;
  engine::Ref<engine::Image> UnlockIn;
  engine::Ref<PlayerPrefsManager> prefs;
  engine::Ref<engine::Text> coinTextplayer;
  engine::Ref<engine::Text> coinTextplayerBuy;

  static constexpr int kRewardCoins = 1000;

  void HideAll();
  void DisplayCharacter();
  void ShowPreviousCharacter();
  void ShowNextCharacter();
  void BuyCharacter();
  void addcoin();
  void Rewardedvideovantor();
  void thankyouoff();
  void nocashpaneloff();

  void Start() override;

 private:
  void DisplayCharacter(int _index);
  void SetupCharacterUIBars();
  engine::Routine SetupCharacterUIBar(engine::Image* _UI, float _value);
  void StartBar(engine::Ref<engine::Image>& bar, engine::RoutineHandle& running, float value);
  // currentIndex brought into the list (0 when it is outside it, or the list is empty).
  void KeepIndexInList();
  bool Owned(int index) const;
  int GetPref(const std::string& key) const;
  void SetPref(const std::string& key, int value);
  void WriteCoins(int balance);

  engine::RoutineHandle speedFill_, strengthFill_, heightFill_;
};

}  // namespace game

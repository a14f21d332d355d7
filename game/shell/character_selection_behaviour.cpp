/*
 * Runs a shop that browses, selects and sells characters, with stored integers deciding ownership,
 * selection and coins. Start builds the list from the parent's children and shows the stored
 * selection. Browsing moves currentIndex and calls DisplayCharacter(int), which shows one
 * character, starts its bars and then either stores the selection or shows the lock and price.
 * BuyCharacter records the sale and returns through the same display path. Start has to come
 * first, since it builds the list the other operations index into.
 */
#include "game/shell/character_selection_behaviour.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "game/ads/my_ads_manager.h"
#include "game/shell/character_details.h"
#include "game/shell/coins.h"
#include "game/shell/main_menu_ui_handler.h"
#include "game/shell/show_panel.h"

namespace game {
using namespace engine;

namespace {

// Keys count from 0 while "SelectedCharacter" counts from 1: the third character is "Character2"
// but is stored as selection 3.
std::string CharacterKey(int index) { return "Character" + std::to_string(index); }

template <class T>
void ShowObjectOf(const Ref<T>& c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

}  // namespace

void CharacterSelectionBehaviour::Reflect(TypeBuilder<CharacterSelectionBehaviour>& t) {
  t.base<Behaviour>()
      .field("charactersParentObject", &CharacterSelectionBehaviour::charactersParentObject)
      .field("Thankyou", &CharacterSelectionBehaviour::Thankyou)
      .field("nocash", &CharacterSelectionBehaviour::nocash)
      .field("chrlist", &CharacterSelectionBehaviour::chrlist)
      .field("charactersList", &CharacterSelectionBehaviour::charactersList)
      .field("currentIndex", &CharacterSelectionBehaviour::currentIndex)
      .field("previousButtonObject", &CharacterSelectionBehaviour::previousButtonObject)
      .field("nextButtonObject", &CharacterSelectionBehaviour::nextButtonObject)
      .field("speedBar", &CharacterSelectionBehaviour::speedBar)
      .field("StrengthBar", &CharacterSelectionBehaviour::StrengthBar)
      .field("heightBar", &CharacterSelectionBehaviour::heightBar)
      .field("characterBuyButton", &CharacterSelectionBehaviour::characterBuyButton)
      .field("characterPriceText", &CharacterSelectionBehaviour::characterPriceText)
      .field("lockImage", &CharacterSelectionBehaviour::lockImage)
      .field("UnlockIn", &CharacterSelectionBehaviour::UnlockIn)
      .field("prefs", &CharacterSelectionBehaviour::prefs)
      .field("coinTextplayer", &CharacterSelectionBehaviour::coinTextplayer)
      .field("coinTextplayerBuy", &CharacterSelectionBehaviour::coinTextplayerBuy)
      .method("HideAll", &CharacterSelectionBehaviour::HideAll)
      .method("DisplayCharacter", static_cast<void (CharacterSelectionBehaviour::*)()>(
                                      &CharacterSelectionBehaviour::DisplayCharacter))
      .method("ShowPreviousCharacter", &CharacterSelectionBehaviour::ShowPreviousCharacter)
      .method("ShowNextCharacter", &CharacterSelectionBehaviour::ShowNextCharacter)
      .method("BuyCharacter", &CharacterSelectionBehaviour::BuyCharacter)
      .method("addcoin", &CharacterSelectionBehaviour::addcoin)
      .method("Rewardedvideovantor", &CharacterSelectionBehaviour::Rewardedvideovantor)
      .method("thankyouoff", &CharacterSelectionBehaviour::thankyouoff)
      .method("nocashpaneloff", &CharacterSelectionBehaviour::nocashpaneloff);
}

// The scene's prefs manager and the store name the same entries; without a manager the
// store is asked directly.
int CharacterSelectionBehaviour::GetPref(const std::string& key) const {
  return prefs ? prefs->GetPrefs(key) : PlayerPrefs::GetInt(key);
}

void CharacterSelectionBehaviour::SetPref(const std::string& key, int value) {
  if (prefs)
    prefs->SetPrefs(key, value);
  else
    PlayerPrefs::SetInt(key, value);
}

// Only a stored 1 means owned; any other value leaves the character locked.
bool CharacterSelectionBehaviour::Owned(int index) const { return GetPref(CharacterKey(index)) == 1; }

void CharacterSelectionBehaviour::WriteCoins(int balance) {
  const std::string text = std::to_string(balance);
  if (coinTextplayer) coinTextplayer->text = text;
  if (coinTextplayerBuy) coinTextplayerBuy->text = text;
}

// A position outside the list (a stored selection that names no character) becomes the first
// character, the one that is always owned, so showing it stores a selection that plays.
void CharacterSelectionBehaviour::KeepIndexInList() {
  if (currentIndex < 0 || currentIndex >= static_cast<int>(charactersList.size())) currentIndex = 0;
}

void CharacterSelectionBehaviour::Start() {
  // Comes before the loop because GetPref and SetPref choose their route by this reference.
  prefs = PlayerPrefsManager::Instance();
  // Drops entries set in the scene or left by an earlier run, so list positions match child order.
  charactersList.clear();
  if (GameObject* parent = charactersParentObject.get()) {
    Transform* t = parent->transform();
    for (size_t i = 0; i < t->childCount(); ++i) {
      GameObject* child = t->GetChild(i)->gameObject();
      charactersList.emplace_back(child);
      const int index = static_cast<int>(i);
      // Stored before Owned is asked below, so the first character already reads as owned on a
      // fresh store.
      if (index == 0) SetPref(CharacterKey(0), 1);
      if (auto* details = child->GetComponent<CharacterDetails>()) details->owned = Owned(index);
    }
  }
  HideAll();
  // A stored 3 gives position 2; a stored 0 gives -1, which is raised to 0.
  currentIndex = std::max(GetPref("SelectedCharacter") - 1, 0);
  KeepIndexInList();
  if (!charactersList.empty()) DisplayCharacter(currentIndex);
  else {
    // Nothing to sell and nothing to browse to.
    ShowPanel(previousButtonObject, false);
    ShowPanel(nextButtonObject, false);
    ShowObjectOf(characterBuyButton, false);
    ShowObjectOf(lockImage, false);
    ShowObjectOf(UnlockIn, false);
  }
  WriteCoins(StoredCoins());
}

void CharacterSelectionBehaviour::HideAll() {
  for (Ref<GameObject>& c : charactersList) ShowPanel(c, false);
}

void CharacterSelectionBehaviour::DisplayCharacter() {
  KeepIndexInList();
  // KeepIndexInList leaves 0 even for an empty list, so emptiness needs its own test.
  if (charactersList.empty()) return;
  DisplayCharacter(currentIndex);
  SetupCharacterUIBars();
}

void CharacterSelectionBehaviour::DisplayCharacter(int _index) {
  const int count = static_cast<int>(charactersList.size());
  // Checked before HideAll, so a bad index leaves the character on show untouched.
  if (_index < 0 || _index >= count) return;
  HideAll();
  ShowPanel(charactersList[static_cast<size_t>(_index)], true);
  // Reads currentIndex, not _index, so callers must set currentIndex before calling.
  SetupCharacterUIBars();
  // With three characters, position 0 hides the previous button and position 2 hides the next one;
  // a single character hides both.
  ShowPanel(previousButtonObject, _index > 0);
  ShowPanel(nextButtonObject, _index < count - 1);
  if (Owned(_index)) {
    // Runs only for owned characters, so browsing past a locked one keeps the earlier selection.
    SetPref("SelectedCharacter", _index + 1);
    ShowObjectOf(characterBuyButton, false);
    ShowObjectOf(lockImage, false);
    ShowObjectOf(UnlockIn, false);
  } else {
    ShowObjectOf(lockImage, true);
    ShowObjectOf(UnlockIn, true);
    ShowObjectOf(characterBuyButton, true);
    const GameObject* c = charactersList[static_cast<size_t>(_index)].get();
    const CharacterDetails* details = c ? c->GetComponent<CharacterDetails>() : nullptr;
    if (characterPriceText && details) characterPriceText->text = std::to_string(details->price);
  }
}

void CharacterSelectionBehaviour::ShowPreviousCharacter() {
  if (currentIndex <= 0) return;
  currentIndex -= 1;
  DisplayCharacter(currentIndex);
}

void CharacterSelectionBehaviour::ShowNextCharacter() {
  // The cast to int matters for an empty list: the limit becomes -1 and the call returns, where an
  // unsigned size would wrap to a huge number.
  if (currentIndex >= static_cast<int>(charactersList.size()) - 1) return;
  currentIndex += 1;
  DisplayCharacter(currentIndex);
}

void CharacterSelectionBehaviour::SetupCharacterUIBars() {
  if (currentIndex < 0 || currentIndex >= static_cast<int>(charactersList.size())) return;
  const GameObject* c = charactersList[static_cast<size_t>(currentIndex)].get();
  const CharacterDetails* details = c ? c->GetComponent<CharacterDetails>() : nullptr;
  // Without details the bars stay as they are, including a fill still running.
  if (!details) return;
  StartBar(speedBar, speedFill_, details->speed);
  StartBar(StrengthBar, strengthFill_, details->strength);
  StartBar(heightBar, heightFill_, details->height);
}

// One routine per bar: a bar started again (quick browsing) forgets the character before.
void CharacterSelectionBehaviour::StartBar(Ref<Image>& bar, RoutineHandle& running, float value) {
  // Without the stop, the old routine would keep writing to the same bar alongside the new one.
  if (running) StopCoroutine(running);
  running = {};
  if (bar) running = StartCoroutine(SetupCharacterUIBar(bar.get(), value));
}

Routine CharacterSelectionBehaviour::SetupCharacterUIBar(Image* _UI, float _value) {
  // The routine lives across frames, so it holds a reference and tests it again after each wait.
  // The first write below relies on StartBar having checked the bar.
  Ref<Image> bar(_UI);
  const float target = _value / 100.0f;
  bar->SetFillAmount(0);
  while (bar && bar->fillAmount() < target) {
    // Each frame halves the distance to a point 0.001 past the target, so the loop ends instead of
    // creeping up to it. For a value of 70 the fill goes 0.3505, 0.52575 and so on, passing 0.7 on
    // the tenth step. A value of 0 never enters the loop.
    bar->SetFillAmount(bar->fillAmount() + (target + 0.001f - bar->fillAmount()) * 0.5f);
    co_await NextFrame();
  }
}

void CharacterSelectionBehaviour::BuyCharacter() {
  if (currentIndex < 0 || currentIndex >= static_cast<int>(charactersList.size())) return;
  const GameObject* c = charactersList[static_cast<size_t>(currentIndex)].get();
  CharacterDetails* details = c ? c->GetComponent<CharacterDetails>() : nullptr;
  if (!details) return;
  if (Owned(currentIndex)) return;  // owned for good: never sold twice
  const int price = details->price;
  const int balance = GetPref("Coins");
  // An exact balance is enough: 2500 coins buy a character priced 2500 and leave 0.
  if (balance < price) {
    Log("Not Enough Money!");
    // The panel takes the place of the character list until nocashpaneloff swaps them back.
    ShowPanel(nocash, true);
    ShowPanel(chrlist, false);
    return;
  }
  // Must be stored before DisplayCharacter, which reads ownership again to select the character
  // and hide the lock and buy button.
  SetPref(CharacterKey(currentIndex), 1);
  SetPref("Coins", balance - price);
  DisplayCharacter();
  // Brings the component's copy in line with the store, which is what Owned reads.
  details->owned = Owned(currentIndex);
  if (MainMenuUIHandler* menu = GetComponentInParent<MainMenuUIHandler>()) menu->UpdateCoinUI();
}

// The texts show the value AddCoins returns.
void CharacterSelectionBehaviour::addcoin() { WriteCoins(AddCoins(kRewardCoins)); }

void CharacterSelectionBehaviour::Rewardedvideovantor() {
  // Paid on the press: the outcome of the video is not waited for.
  if (MyAdsManager* ads = MyAdsManager::instance.get()) {
    // Without an ads manager there is neither a video nor a payment.
    ads->ShowRewardedVideos();
    addcoin();
  }
  ShowPanel(Thankyou, true);
  ShowPanel(chrlist, false);
}

void CharacterSelectionBehaviour::thankyouoff() {
  ShowPanel(Thankyou, false);
  ShowPanel(chrlist, true);
}

void CharacterSelectionBehaviour::nocashpaneloff() {
  ShowPanel(nocash, false);
  ShowPanel(chrlist, true);
}

}  // namespace game

/*
 * Feeds the HUD widgets. Wanted level, health and energy are pushed in through method calls, while
 * the coin count is polled each frame from the saved preferences. Two message calls share one
 * label and one coroutine, which fades the text over rendered frames and outlives the call that
 * started it. Widget references are tested before use, so a scene may leave some unset.
 */
#include "game/hud/gameplay_ui_handler.h"

#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/canvas_group.h"
#include "game/shell/player_prefs_manager.h"

namespace game {
using namespace engine;

Ref<GameplayUIHandler> GameplayUIHandler::gameplayUI;

void GameplayUIHandler::Reflect(TypeBuilder<GameplayUIHandler>& t) {
  t.base<Behaviour>()
      .field("playerControls", &GameplayUIHandler::playerControls)
      .field("playerTouchField", &GameplayUIHandler::playerTouchField)
      .field("playerJoystick", &GameplayUIHandler::playerJoystick)
      .field("jumpButton", &GameplayUIHandler::jumpButton)
      .field("playerSprintButton", &GameplayUIHandler::playerSprintButton)
      .field("playerLaserAttackButton", &GameplayUIHandler::playerLaserAttackButton)
      .field("playerAttackButton", &GameplayUIHandler::playerAttackButton)
      .field("playerGrapplingButton", &GameplayUIHandler::playerGrapplingButton)
      .field("weaponSwitchButton", &GameplayUIHandler::weaponSwitchButton)
      .field("weaponNameText", &GameplayUIHandler::weaponNameText)
      .field("carControls", &GameplayUIHandler::carControls)
      .field("heliControls", &GameplayUIHandler::heliControls)
      .field("moveXZJoystick", &GameplayUIHandler::moveXZJoystick)
      .field("moveYJoystick", &GameplayUIHandler::moveYJoystick)
      .field("rotateYJoystick", &GameplayUIHandler::rotateYJoystick)
      .field("carEnterButton", &GameplayUIHandler::carEnterButton)
      .field("bikeEnterButton", &GameplayUIHandler::bikeEnterButton)
      .field("heliEnterButton", &GameplayUIHandler::heliEnterButton)
      .field("exitButton", &GameplayUIHandler::exitButton)
      .field("HudObject", &GameplayUIHandler::HudObject)
      .field("wantedLevelStars", &GameplayUIHandler::wantedLevelStars)
      .field("playerHealthBar", &GameplayUIHandler::playerHealthBar)
      .field("playerHealthBarImg", &GameplayUIHandler::playerHealthBarImg)
      .field("playerEnergyBar", &GameplayUIHandler::playerEnergyBar)
      .field("playerEnergyBarImg", &GameplayUIHandler::playerEnergyBarImg)
      .field("colorHigh", &GameplayUIHandler::colorHigh)
      .field("colorLow", &GameplayUIHandler::colorLow)
      .field("missionCompleteText", &GameplayUIHandler::missionCompleteText)
      .field("coinsText", &GameplayUIHandler::coinsText)
      .method("UpdateWantedLevelStars", &GameplayUIHandler::UpdateWantedLevelStars)
      .method("UpdateHealthBar", &GameplayUIHandler::UpdateHealthBar)
      .method("UpdateEnergyBar", &GameplayUIHandler::UpdateEnergyBar)
      .method("TriggerMissionCompleteText", &GameplayUIHandler::TriggerMissionCompleteText)
      .method("TriggerWastedText", &GameplayUIHandler::TriggerWastedText)
      .method("on_canvas", &GameplayUIHandler::on_canvas)
      .method("off_canvas", &GameplayUIHandler::off_canvas);
}

GameplayUIHandler* GameplayUIHandler::Instance() {
  // The search runs only while the cached reference is empty. With no handler to find the result
  // is null, so callers must test it.
  if (!gameplayUI) gameplayUI = FindObjectOfType<GameplayUIHandler>();
  return gameplayUI.get();
}

void GameplayUIHandler::Awake() {
  prefsManager = PlayerPrefsManager::Instance();
  UpdateWantedLevelStars(0);
}

void GameplayUIHandler::Update() {
  if (!coinsText) return;
  // Without a preferences manager the count comes straight from the "Coins" key.
  int coins = prefsManager ? prefsManager->GetPrefs(prefsManager->coinPrefName) : PlayerPrefs::GetInt("Coins");
  coinsText->text = std::to_string(coins);
}

void GameplayUIHandler::UpdateWantedLevelStars(int _currentLevel) {
  // Star i is lit when i < level: level 2 lights stars 0 and 1, and a level above the count lights
  // the whole row. The cast to int matters for a negative level: compared as size_t, -1 would
  // become a huge number and light every star.
  for (size_t i = 0; i < wantedLevelStars.size(); ++i)
    if (GameObject* star = wantedLevelStars[i].get()) star->SetActive(static_cast<int>(i) < _currentLevel);
}

void GameplayUIHandler::UpdateBar(Slider* bar, Image* fill, float value) {
  if (bar) bar->SetValue(value);
  // The slider gets the raw value, the colour a clamped one. With the default colours 0.5 gives
  // (0.55, 0.525, 0.2).
  if (fill) fill->color = math::Lerp(colorLow, colorHigh, math::Clamp01(value));
}

void GameplayUIHandler::UpdateHealthBar(float _val) { UpdateBar(playerHealthBar.get(), playerHealthBarImg.get(), _val); }
void GameplayUIHandler::UpdateEnergyBar(float _val) { UpdateBar(playerEnergyBar.get(), playerEnergyBarImg.get(), _val); }

void GameplayUIHandler::TriggerMissionCompleteText(bool _enable) { StartCoroutine(ShowText(_enable, "Mission Passed!")); }
void GameplayUIHandler::TriggerWastedText(bool _enable) { StartCoroutine(ShowText(_enable, "Wasted!")); }

void GameplayUIHandler::on_canvas() {
  if (auto* group = GetComponent<CanvasGroup>()) group->SetAlpha(1);
}
void GameplayUIHandler::off_canvas() {
  // Opacity changes, not the active state, so the coin count keeps updating while hidden.
  if (auto* group = GetComponent<CanvasGroup>()) group->SetAlpha(0);
}

Routine GameplayUIHandler::ShowText(bool _enable, std::string _text) {
  Text* label = missionCompleteText.get();
  if (!label) co_return;
  label->text = _text;
  label->gameObject()->SetActive(true);
  Color c = label->color;
  // The label can be destroyed while the coroutine is suspended, so the raw pointer must not be
  // used after a wait. This reference is tested after each co_await instead.
  Ref<Text> text(label);
  // The fades step once per rendered frame, starting in the frame of the call.
  if (_enable) {
    float a = 0;
    label->color = Color(c.r, c.g, c.b, 0);
    while (a < 1) {
      // Each step closes 5 percent of the gap to 1: 0.05, then 0.0975, and so on. Progress keeps
      // slowing, so the cut-off at 0.9, passed on the 45th step, ends the loop and the label stays
      // at about that opacity.
      a = a + 0.05f * (1 - a);
      text->color = Color(c.r, c.g, c.b, a);
      if (a > 0.9f) a = 1;  // not shown: the next frame ends the fade
      co_await NextFrame();
      if (!text) co_return;
    }
  } else {
    // During this wait the label shows the new text at whatever alpha it already had.
    co_await WaitForSeconds{5.0f};
    if (!text) co_return;
    float a = 1;
    text->color = Color(c.r, c.g, c.b, 1);
    while (a > 0) {
      // Each step keeps 95 percent, so alpha drops below 0.1 on the 45th step, where the label is
      // switched off.
      a = a - 0.05f * a;
      text->color = Color(c.r, c.g, c.b, a);
      if (a < 0.1f) {
        a = 0;
        text->gameObject()->SetActive(false);
      }
      co_await NextFrame();
      if (!text) co_return;
    }
  }
}

}  // namespace game

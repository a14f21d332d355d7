/*
 * Keeps the hero's health and energy and shows them on the HUD bars as fractions. Damage comes in
 * through GetDamage and ends in OnDie; ConsumeEnergy spends energy and restarts the wait that
 * Update times, and RegainEnergy has no effect until that wait is over. LaserAttack calls one of
 * the two energy methods per frame, so a pause in firing is what lets energy return.
 */
#include "game/hero/player_health_manager.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "game/hud/gameplay_ui_handler.h"
#include "game/shell/game_manager.h"
#include "game/shell/player_prefs_manager.h"

namespace game {
using namespace engine;

void PlayerHealthManager::Reflect(TypeBuilder<PlayerHealthManager>& t) {
  t.base<Behaviour>()
      .field("characterIndex", &PlayerHealthManager::characterIndex)
      .field("OnDie", &PlayerHealthManager::OnDie)
      .field("isAlive", &PlayerHealthManager::isAlive)
      .field("maxHealth", &PlayerHealthManager::maxHealth)
      .field("health", &PlayerHealthManager::health)
      .field("hitImpact", &PlayerHealthManager::hitImpact)
      .field("maxEnergy", &PlayerHealthManager::maxEnergy)
      .field("currentEnergy", &PlayerHealthManager::currentEnergy)
      .field("regainAfterSeconds", &PlayerHealthManager::regainAfterSeconds)
      .field("canRegain", &PlayerHealthManager::canRegain)
      .field("counter", &PlayerHealthManager::counter)
      .method("ConsumeEnergy", &PlayerHealthManager::ConsumeEnergy)
      .method("RegainEnergy", &PlayerHealthManager::RegainEnergy);
}

// A maximum of 0 would make the fraction undefined; such a bar shows empty.
float PlayerHealthManager::HealthFraction() const { return maxHealth != 0 ? health / maxHealth : 0.0f; }
float PlayerHealthManager::EnergyFraction() const { return maxEnergy != 0 ? currentEnergy / maxEnergy : 0.0f; }

void PlayerHealthManager::Start() {
  prefs = PlayerPrefsManager::Instance();
  // The saved choice counts from 1, characterIndex from 0: a stored 3 selects index 2. Without the
  // prefs manager the value is read straight from PlayerPrefs.
  int selected = prefs ? prefs->GetPrefs(prefs->selectedCharacterString) : PlayerPrefs::GetInt("SelectedCharacter");
  // "Nothing chosen yet" (0) counts as the first character, as everywhere else.
  if ((selected <= 1 ? 0 : selected - 1) == characterIndex) {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->playercamera) gm->playercamera->target = transform();
  } else {
    Destroy(gameObject());
  }
  health = maxHealth;
  isAlive = true;
  currentEnergy = maxEnergy;
  gameplayUI = GameplayUIHandler::Instance();
  if (gameplayUI) {
    gameplayUI->UpdateHealthBar(HealthFraction());
    gameplayUI->UpdateEnergyBar(EnergyFraction());
  }
}

void PlayerHealthManager::Update() {
  // canRegain turns true in the first frame that finds the counter at its limit, and stays true
  // until ConsumeEnergy clears it.
  if (counter < regainAfterSeconds)
    counter += Time::deltaTime();
  else
    canRegain = true;
}

void PlayerHealthManager::GetDamage(float _amount, Transform*) {
  if (!isAlive) return;
  if (health > 0) {
    health -= _amount;
    if (gameplayUI) gameplayUI->UpdateHealthBar(HealthFraction());
  }
  // Tested with <= because a blow can go past zero: 20 health less 30 gives -10.
  if (health <= 0) {
    // Cleared before the listeners run, so a listener that deals damage again cannot raise OnDie a
    // second time.
    isAlive = false;
    OnDie.Invoke();
  }
}

void PlayerHealthManager::ConsumeEnergy(float _amount) {
  if (currentEnergy > 0) {
    currentEnergy -= _amount;
    if (gameplayUI) gameplayUI->UpdateEnergyBar(EnergyFraction());
  } else {
    currentEnergy = 0;
  }
  // Even a call with an empty store restarts the wait.
  counter = 0;
  canRegain = false;
}

void PlayerHealthManager::RegainEnergy(float _amount) {
  // Callers may ask every frame; amounts offered during the wait are dropped, not saved up.
  if (!canRegain) return;
  if (currentEnergy < maxEnergy)
    currentEnergy += _amount;
  else
    currentEnergy = maxEnergy;
  if (gameplayUI) gameplayUI->UpdateEnergyBar(EnergyFraction());
}

}  // namespace game

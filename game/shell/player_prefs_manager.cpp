/*
 * Offers one place to look up setting keys and passes integer reads and writes straight to
 * PlayerPrefs. It keeps no copy of the values, so GetPrefs also sees what other code wrote under
 * the same key.
 */
#include "game/shell/player_prefs_manager.h"

#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"

namespace game {
using namespace engine;

Ref<PlayerPrefsManager> PlayerPrefsManager::manager;

void PlayerPrefsManager::Reflect(TypeBuilder<PlayerPrefsManager>& t) {
  t.base<Behaviour>()
      .field("coinPrefName", &PlayerPrefsManager::coinPrefName)
      .field("currentLevelPrefName", &PlayerPrefsManager::currentLevelPrefName)
      .field("unlockLevelsPrefname", &PlayerPrefsManager::unlockLevelsPrefname)
      .field("audioString", &PlayerPrefsManager::audioString)
      .field("characterPrefsString", &PlayerPrefsManager::characterPrefsString)
      .field("selectedCharacterString", &PlayerPrefsManager::selectedCharacterString);
}

PlayerPrefsManager* PlayerPrefsManager::Instance() {
  // The search can come back empty, so callers must check for null, as AudioKey does before using
  // its fallback key.
  if (!manager) manager = FindObjectOfType<PlayerPrefsManager>();
  return manager.get();
}

int PlayerPrefsManager::GetPrefs(const std::string& _name) const { return PlayerPrefs::GetInt(_name); }

void PlayerPrefsManager::SetPrefs(const std::string& _name, int _value) { PlayerPrefs::SetInt(_name, _value); }

}  // namespace game

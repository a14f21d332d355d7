/*
 * Keeps the place in the mission chain in stored preferences and applies it to the levels. Awake
 * loads the index and applies it without advancing; UpdateLevel(true) advances first, then makes
 * the same pass over the list.
 */
#include "game/missions/level_manager.h"

#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "game/missions/level.h"
#include "game/shell/player_prefs_manager.h"

namespace game {
using namespace engine;

namespace {
// The key the scene's prefs manager names, or the literal every component agrees on.
std::string CurrentLevelKey() {
  if (PlayerPrefsManager* m = PlayerPrefsManager::Instance()) return m->currentLevelPrefName;
  return "CurrentLevel";
}
}  // namespace

void LevelManager::Reflect(TypeBuilder<LevelManager>& t) {
  t.base<Behaviour>()
      .field("currentLevelIndex", &LevelManager::currentLevelIndex)
      .field("levels", &LevelManager::levels)
      .field("objectiveUIText", &LevelManager::objectiveUIText)
      .method("UpdateLevel", &LevelManager::UpdateLevel)
      .method("SetObjectiveText", &LevelManager::SetObjectiveText);
}

void LevelManager::Awake() {
  currentLevelIndex = PlayerPrefs::GetInt(CurrentLevelKey());
  UpdateLevel(false);
}

void LevelManager::UpdateLevel(bool _update) {
  const int m = static_cast<int>(levels.size());
  if (_update && currentLevelIndex < m) {
    ++currentLevelIndex;
    // Stored before any level's lists run, so a call made from them already finds the new index.
    PlayerPrefs::SetInt(CurrentLevelKey(), currentLevelIndex);
  }
  // A copy: a level's lists may reach back here.
  const std::vector<Ref<GameObject>> list = levels;
  for (int i = 0; i < m; ++i) {
    Level* level = list[i] ? list[i]->GetComponent<Level>() : nullptr;
    if (!level) continue;
    // Compares with the member, not a copy: if a level's list calls back and advances the index,
    // the rest of this pass follows the new value.
    if (i == currentLevelIndex)
      level->StartLevel();
    else
      level->DisableLevel();
  }
}

void LevelManager::SetObjectiveText(std::string _text) {
  if (objectiveUIText) objectiveUIText->text = std::move(_text);
}

}  // namespace game

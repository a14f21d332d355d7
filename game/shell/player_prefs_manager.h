#pragma once
// PlayerPrefsManager: names the game's stored-setting keys and reads and writes them.
#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace game {

class PlayerPrefsManager : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<PlayerPrefsManager>& t);

  // The first active manager of the loaded scenes, found again after a scene change.
  static PlayerPrefsManager* Instance();

  // These must keep their values: other components use the same keys as literals.
  std::string coinPrefName = "Coins";
  std::string currentLevelPrefName = "CurrentLevel";
  std::string unlockLevelsPrefname = "UnlockedLevel";
  std::string audioString = "audio";
  std::string characterPrefsString = "Character";
  std::string selectedCharacterString = "SelectedCharacter";

  int GetPrefs(const std::string& _name) const;  // 0 when absent
  void SetPrefs(const std::string& _name, int _value);

 private:
  static engine::Ref<PlayerPrefsManager> manager;
};

}  // namespace game

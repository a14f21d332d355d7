#pragma once
// LevelManager: the open-world chain of missions, one per open-world scene. When it is created
// it reads the live level's index from the stored "CurrentLevel" and starts that level, putting
// every other one out of play. `UpdateLevel(true)` (bound in the scene, usually to a level's
// completion) moves the chain on by one and stores the new index; past the last level every
// level is out of play and the stored index stays at the number of levels.
//
// A stored index outside the list (beyond the last level, or negative) starts no level and so
// shows no objective text. Entries that are gone or carry no Level are skipped.
//
// Scene form: {"type": "LevelManager", "fields": {"levels": [{"ref": "mission1"}, ...],
//   "objectiveUIText": {"ref": "objectiveText", "component": "Text"}}}
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/text.h"

namespace game {

class LevelManager : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<LevelManager>& t);

  int currentLevelIndex = 0;
  std::vector<engine::Ref<engine::GameObject>> levels;
  engine::Ref<engine::Text> objectiveUIText;

  // With `_update`, one level further (stored as "CurrentLevel"); then the current level starts
  // and every other one is disabled, in list order.
  void UpdateLevel(bool _update);
  // The HUD's objective text; nothing without one.
  void SetObjectiveText(std::string _text);

  void Awake() override;
};

}  // namespace game

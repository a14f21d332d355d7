#pragma once
// Level: one mission of the open-world chain, on the mission's scene object. Its objectives are
// scene objects with an ObjectiveManager, played in list order with exactly one active while the
// level is live. What happens when the level starts, completes or is put out of play is bound
// in the scene's event lists (objective texts, HUD messages, the manager's next level).
//
// `UpdateObjective` moves to the next objective; after the last one it completes the level:
// the reward goes onto the stored "Coins", `OnLevelComplete` runs, every objective's
// `ObjectiveCompleted` runs once more, and all objectives go inactive. The level keeps no
// completed flag (an index equal to the number of objectives is that state), so a later update
// completes it again. An update or completion reached from inside a completion still running
// (an objective's completion list bound back to this level) is ignored, so the chain ends.
//
// An objective index outside the list activates nothing; entries that are gone (an objective
// destroyed by its own trigger) or carry no ObjectiveManager are skipped.
//
// Scene form: {"type": "Level", "fields": {"completionReward": 250, "currentObjectiveIndex": 0,
//   "objectives": [{"ref": "m1_reach"}, ...], "OnLevelStart": [...], "OnLevelComplete": [...],
//   "OnLevelDisable": [...]}}
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/event_list.h"
#include "engine/reflect/type_registry.h"

namespace game {

class Level : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<Level>& t);

  int completionReward = 0;
  int currentObjectiveIndex = 0;
  std::vector<engine::Ref<engine::GameObject>> objectives;
  engine::EventList OnLevelStart;
  engine::EventList OnLevelComplete;
  engine::EventList OnLevelDisable;

  void Init();  // as StartLevel
  // OnLevelStart, then the current objective (and only it) active.
  void StartLevel();
  // The next objective, or the level's completion after the last.
  void UpdateObjective();
  // Pays the reward and closes the level.
  void LevelCompleted();
  // OnLevelDisable, then every objective inactive.
  void DisableLevel();
  void DisableAllObjectives();

  // True while LevelCompleted runs.
  bool completing() const { return completing_; }

 private:
  bool completing_ = false;

  void EnableRequiredObjective();
};

}  // namespace game

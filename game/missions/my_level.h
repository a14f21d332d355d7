#pragma once
// My_Level: one level of the level mode (two campaigns of five, run by My_Level_Manager), the
// simpler twin of the open-world Level. Its reward is drawn anew each time the scene is
// created; completing it pays the reward and puts its objectives away. It never advances its
// objectives itself: the scene's event lists do.
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/event_list.h"
#include "engine/reflect/type_registry.h"
#include "game/city/level_objectives.h"

namespace game {

class My_Level : public engine::Behaviour, public LevelObjectives {
 public:
  static void Reflect(engine::TypeBuilder<My_Level>& t);

  int completionReward = 0;       // coins; drawn from 100 to 499 at creation
  int currentObjectiveIndex = 0;  // from the scene; not advanced here
  std::vector<engine::Ref<engine::GameObject>> objectives;
  engine::EventList OnLevelStart;  // never invoked by the level itself
  engine::EventList OnLevelComplete;
  engine::EventList OnLevelDisable;

  static constexpr int kRewardMin = 100;
  static constexpr int kRewardEnd = 500;  // top excluded

  // Adds the reward to the stored coins, invokes OnLevelComplete, puts the objectives away.
  // A completion reached again from inside its own OnLevelComplete is ignored.
  void LevelCompleted();
  void DisableLevel();
  void DisableAllObjectives();

  void Awake() override;

  engine::GameObject* ObjectiveObject(int index) const override;
  void CompleteObjective(int index) override;

 private:
  // Deactivates every objective and activates the one at currentObjectiveIndex; nothing calls
  // it (the scene activates the first objective itself).
  void EnableRequiredObjective();
  bool completing_ = false;
};

}  // namespace game

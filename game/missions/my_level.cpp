/*
 * Pays out and shuts down one level of the level mode. Completing adds the reward, runs its list
 * and deactivates the objectives; disabling does the same with its own list but pays nothing.
 * Other code reaches the objectives by index through LevelObjectives.
 */
#include "game/missions/my_level.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/missions/objective_manager.h"
#include "game/shell/coins.h"

namespace game {
using namespace engine;

void My_Level::Reflect(TypeBuilder<My_Level>& t) {
  t.base<Behaviour>()
      .field("completionReward", &My_Level::completionReward)
      .field("currentObjectiveIndex", &My_Level::currentObjectiveIndex)
      .field("objectives", &My_Level::objectives)
      .field("OnLevelStart", &My_Level::OnLevelStart)
      .field("OnLevelComplete", &My_Level::OnLevelComplete)
      .field("OnLevelDisable", &My_Level::OnLevelDisable)
      .method("LevelCompleted", &My_Level::LevelCompleted)
      .method("DisableLevel", &My_Level::DisableLevel)
      .method("DisableAllObjectives", &My_Level::DisableAllObjectives);
}

// Overwrites whatever completionReward held before, so the amount paid is this draw unless
// something changes it later.
void My_Level::Awake() { completionReward = Random::Range(kRewardMin, kRewardEnd); }

void My_Level::LevelCompleted() {
  // The scene may bind this level's completion to something that completes it again; that
  // would never end.
  if (completing_) return;
  completing_ = true;
  // Paid before the list runs, so calls bound there find the reward already added.
  AddCoins(completionReward);
  OnLevelComplete.Invoke();
  DisableAllObjectives();
  completing_ = false;
}

void My_Level::DisableLevel() {
  OnLevelDisable.Invoke();
  DisableAllObjectives();
}

void My_Level::DisableAllObjectives() {
  for (const Ref<GameObject>& objective : objectives)
    if (GameObject* go = objective.get()) go->SetActive(false);
}

void My_Level::EnableRequiredObjective() {
  DisableAllObjectives();
  if (GameObject* go = ObjectiveObject(currentObjectiveIndex)) go->SetActive(true);
}

// Null stands for both an index outside the list and an entry whose object is gone, so one test is
// enough for the callers here.
GameObject* My_Level::ObjectiveObject(int index) const {
  if (index < 0 || index >= static_cast<int>(objectives.size())) return nullptr;
  return objectives[index].get();
}

void My_Level::CompleteObjective(int index) {
  if (GameObject* go = ObjectiveObject(index))
    if (auto* objective = go->GetComponent<ObjectiveManager>()) objective->ObjectiveCompleted();
}

}  // namespace game

/*
 * Runs one mission by moving an index through its objectives. StartLevel activates the entry at
 * the index, UpdateObjective raises the index and activates the next, and reaching the end leads
 * to LevelCompleted. Each switch deactivates the whole list first. Disabling keeps the index, so a
 * later StartLevel resumes at the same objective.
 */
#include "game/missions/level.h"

#include "engine/core/game_object.h"
#include "game/missions/objective_manager.h"
#include "game/shell/coins.h"

namespace game {
using namespace engine;

void Level::Reflect(TypeBuilder<Level>& t) {
  t.base<Behaviour>()
      .field("completionReward", &Level::completionReward)
      .field("currentObjectiveIndex", &Level::currentObjectiveIndex)
      .field("objectives", &Level::objectives)
      .field("OnLevelStart", &Level::OnLevelStart)
      .field("OnLevelComplete", &Level::OnLevelComplete)
      .field("OnLevelDisable", &Level::OnLevelDisable)
      .method("Init", &Level::Init)
      .method("StartLevel", &Level::StartLevel)
      .method("UpdateObjective", &Level::UpdateObjective)
      .method("LevelCompleted", &Level::LevelCompleted)
      .method("DisableLevel", &Level::DisableLevel)
      .method("DisableAllObjectives", &Level::DisableAllObjectives);
}

void Level::Init() { StartLevel(); }

void Level::StartLevel() {
  OnLevelStart.Invoke();
  EnableRequiredObjective();
}

void Level::EnableRequiredObjective() {
  DisableAllObjectives();
  if (currentObjectiveIndex < 0 || currentObjectiveIndex >= static_cast<int>(objectives.size())) return;
  // A copy: activation runs the objective's lists, which may change this one.
  Ref<GameObject> objective = objectives[currentObjectiveIndex];
  if (objective) objective->SetActive(true);
}

void Level::UpdateObjective() {
  if (completing_) return;
  const int n = static_cast<int>(objectives.size());
  // The index stops at the list's size: with 3 objectives, an update at 2 makes it 3 and completes
  // the level, and another update leaves it at 3.
  if (currentObjectiveIndex < n) ++currentObjectiveIndex;
  if (currentObjectiveIndex < n)
    EnableRequiredObjective();
  else
    LevelCompleted();
}

void Level::LevelCompleted() {
  if (completing_) return;
  completing_ = true;
  // Clears the flag on every way out, an exception from a bound call included; left set, it would
  // block all later updates and completions.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{completing_};

  AddCoins(completionReward);
  OnLevelComplete.Invoke();
  // Taken after OnLevelComplete has run, so changes made there count, while changes made by the
  // calls below cannot upset the loop.
  const std::vector<Ref<GameObject>> list = objectives;
  for (const Ref<GameObject>& objective : list) {
    if (!objective) continue;
    if (auto* manager = objective->GetComponent<ObjectiveManager>()) manager->ObjectiveCompleted();
  }
  DisableAllObjectives();
}

void Level::DisableLevel() {
  OnLevelDisable.Invoke();
  DisableAllObjectives();
}

void Level::DisableAllObjectives() {
  const std::vector<Ref<GameObject>> list = objectives;
  for (const Ref<GameObject>& objective : list)
    if (objective) objective->SetActive(false);
}

}  // namespace game

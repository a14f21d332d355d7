#pragma once
// LevelObjectives: what the wanted level's rules for the level mode's fifth level need of that
// level (My_Level, in game/missions, which builds on the city): its objective objects and the
// completion of one of them.
#include "engine/core/game_object.h"

namespace game {

class LevelObjectives {
 public:
  virtual ~LevelObjectives() = default;
  // The scene object of objective `index`; null outside the list or when it is gone.
  virtual engine::GameObject* ObjectiveObject(int index) const = 0;
  // Calls ObjectiveCompleted on objective `index`'s ObjectiveManager, when it has one.
  virtual void CompleteObjective(int index) = 0;
};

}  // namespace game

#pragma once
// WantedLevelData: one row of the wanted-level table. Row i (from 0) describes wanted level
// i + 1: the kills needed at level i to rise to it, the police it keeps in the scene, the time
// without a kill before it drops, and what the scene does when it is reached or left.
#include "engine/reflect/event_list.h"
#include "engine/reflect/type_registry.h"

namespace game {

struct WantedLevelData {
  static void Reflect(engine::TypeBuilder<WantedLevelData>& t);

  int level = 0;  // label only
  int killsRequiredToGainThisLevel = 0;
  int numberOfCopVehicles = 0;
  int numberOfCopNpcs = 0;
  int coolDownTime = 0;  // seconds
  engine::EventList OnLevelReached;
  engine::EventList OnLevelDropped;
};

}  // namespace game

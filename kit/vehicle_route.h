#pragma once
// VehicleRoute: a vehicle that follows a route of its own instead of the traffic's random
// turns (the game's police cars). A component on the vehicle's object implements it; the
// traffic agent takes it when it starts.
#include "engine/core/transform.h"

namespace kit {

class VehicleRoute {
 public:
  virtual ~VehicleRoute() = default;
  // The agent has reached `reached` (a road node or a junction) and asks where to go next.
  // Return true and set `next` to choose; false leaves the choice to the traffic's rules.
  virtual bool ChooseNextNode(engine::Transform& reached, engine::Ref<engine::Transform>& next) = 0;
  // True when the vehicle's horn loops for its whole life (a siren).
  virtual bool LoopsHorn() const { return false; }
};

}  // namespace kit

#pragma once
// A car or bike that something struck (a hit, the laser) is no longer driven: its fixtures'
// `driving` turns false and its traffic agent goes to `EmptyOn`, as when a driver gets out.
#include "engine/core/game_object.h"

namespace kit {

// For a car (VehicleControl) or else a bike (BikeControl) on `vehicle`; anything else is left
// alone. True when it was a car or a bike.
bool LeaveUndriven(engine::GameObject& vehicle);

}  // namespace kit

#pragma once

namespace game {

// Registers the game's own vehicles' components (the helicopter) and the boarding of every
// vehicle (DriveVehicle, its record and enums); called once from RegisterAllTypes.
void RegisterVehiclesTypes();

}  // namespace game

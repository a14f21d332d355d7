#pragma once

namespace game {

// Registers the game's own vehicles' components (the helicopter); called once from RegisterAllTypes.
void RegisterVehiclesTypes();

}  // namespace game

#pragma once

namespace game {

// Registers the city's components (people, vehicles, population); called once from RegisterAllTypes.
void RegisterCityTypes();

}  // namespace game

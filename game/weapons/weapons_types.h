#pragma once

namespace game {

// Registers the guns, their projectiles, the aim point, the weapon manager and the pickups;
// called once from RegisterAllTypes.
void RegisterWeaponsTypes();

}  // namespace game

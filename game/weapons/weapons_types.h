#pragma once

namespace game {

// Registers the guns, their projectiles and the aim point; called once from RegisterAllTypes.
void RegisterWeaponsTypes();

}  // namespace game

#pragma once

namespace game {

// Registers the missions' components; called once from RegisterAllTypes.
void RegisterMissionsTypes();

}  // namespace game

#pragma once

namespace game {

// Registers the cut-scene components and the Cutscene names; called once from RegisterAllTypes.
void RegisterCutscenesTypes();

}  // namespace game

#pragma once

namespace game {

// Registers the scene props' components; called once from RegisterAllTypes.
void RegisterPropsTypes();

}  // namespace game

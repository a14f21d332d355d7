#include "game/hud/hud_types.h"

#include "game/hud/gameplay_ui_handler.h"

namespace game {

void RegisterHudTypes() { engine::TypeRegistry::Get().Register<GameplayUIHandler>("GameplayUIHandler"); }

}  // namespace game

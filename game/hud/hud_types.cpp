/*
 * Adds the HUD's component types to the engine's shared TypeRegistry under string names. Scene
 * JSON picks a component by that string, so changing one here breaks the scenes that use it.
 */
#include "game/hud/hud_types.h"

#include "game/hud/attack_button_caption.h"
#include "game/hud/controls_screen.h"
#include "game/hud/gameplay_ui_handler.h"
#include "game/hud/help_panel.h"
#include "game/hud/minimap.h"
#include "game/hud/virtual_axis_button.h"

namespace game {

void RegisterHudTypes() {
  auto& r = engine::TypeRegistry::Get();
  r.Register<GameplayUIHandler>("GameplayUIHandler");
  r.Register<HelpPanel>("HelpPanel");
  r.Register<ControlsScreen>("ControlsScreen");
  r.Register<VirtualAxisButton>("VirtualAxisButton");
  r.Register<Minimap>("Minimap");
  r.Register<AttackButtonCaption>("AttackButtonCaption");
}

}  // namespace game

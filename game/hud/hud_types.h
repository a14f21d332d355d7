#pragma once
namespace game {
// Registers the HUD's components; called once at start-up.
void RegisterHudTypes();
}  // namespace game

#pragma once
namespace game {
// Registers the game shell's components; called once at start-up.
void RegisterShellTypes();
}  // namespace game

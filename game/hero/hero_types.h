#pragma once
namespace game {
// Registers the hero's components; called once at start-up.
void RegisterHeroTypes();
}  // namespace game

#pragma once
namespace game {
// Registers every type the engine, the kit and the game put in scenes; call once before
// loading content. Safe to call again.
void RegisterAllTypes();
}  // namespace game

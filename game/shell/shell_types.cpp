/*
 * Makes the shell components known to the type registry, each under its own class name.
 */
#include "game/shell/shell_types.h"

#include "game/shell/game_manager.h"
#include "game/shell/player_prefs_manager.h"

namespace game {

void RegisterShellTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  r.Register<PlayerPrefsManager>("PlayerPrefsManager");
  r.Register<GameManager>("GameManager");
}

}  // namespace game

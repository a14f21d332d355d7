#include "game/shell/shell_types.h"

#include "game/shell/game_manager.h"
#include "game/shell/pause_menu.h"
#include "game/shell/setting_row.h"
#include "game/shell/settings_screen.h"
#include "game/shell/player_prefs_manager.h"

namespace game {

void RegisterShellTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  r.Register<PlayerPrefsManager>("PlayerPrefsManager");
  r.Register<GameManager>("GameManager");
  engine::RegisterEnum<SettingKind>(
      {{"Slider", SettingKind::Slider}, {"Choice", SettingKind::Choice}, {"WindowSize", SettingKind::WindowSize}});
  r.Register<SettingRow>("SettingRow");
  r.Register<SettingsScreen>("SettingsScreen");
  r.Register<PauseMenu>("PauseMenu");
}

}  // namespace game

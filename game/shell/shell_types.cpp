/*
 * Enters the shell's components into the engine's TypeRegistry under the names that scene JSON
 * gives as "type". Those strings are shared with the scenes, so changing one here leaves existing
 * scenes naming a type that is not registered. A new component needs both its include and a
 * Register line.
 */
#include "game/shell/shell_types.h"

#include "game/shell/character_details.h"
#include "game/shell/character_selection_behaviour.h"
#include "game/shell/cmp.h"
#include "game/shell/envselection.h"
#include "game/shell/game_manager.h"
#include "game/shell/internet_checker.h"
#include "game/shell/level_selection.h"
#include "game/shell/loading.h"
#include "game/shell/loading1.h"
#include "game/shell/main_menu_ui_handler.h"
#include "game/shell/pause_menu.h"
#include "game/shell/player_prefs_manager.h"
#include "game/shell/setting_row.h"
#include "game/shell/settings_screen.h"
#include "game/shell/social_sharing.h"
#include "game/shell/splash.h"
#include "game/shell/switch_screen.h"

namespace game {

void RegisterShellTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  r.Register<PlayerPrefsManager>("PlayerPrefsManager");
  r.Register<GameManager>("GameManager");
  // Gives the SettingKind values their text names, as scenes write "kind": "Slider"; a new value
  // of the enum needs its pair here too. It stands ahead of SettingRow, whose `kind` field has
  // this type.
  engine::RegisterEnum<SettingKind>(
      {{"Slider", SettingKind::Slider}, {"Choice", SettingKind::Choice}, {"WindowSize", SettingKind::WindowSize}});
  r.Register<SettingRow>("SettingRow");
  r.Register<SettingsScreen>("SettingsScreen");
  r.Register<PauseMenu>("PauseMenu");
  r.Register<Splash>("Splash");
  r.Register<Loading>("Loading");
  r.Register<loading1>("loading1");
  r.Register<switchScreen>("switchScreen");
  r.Register<internetChecker>("internetChecker");
  r.Register<CharacterDetails>("CharacterDetails");
  r.Register<CharacterSelectionBehaviour>("CharacterSelectionBehaviour");
  r.Register<MainMenuUIHandler>("MainMenuUIHandler");
  r.Register<envselection>("envselection");
  r.Register<Level_Selection>("Level_Selection");
  r.Register<CMP>("CMP");
  r.Register<SocialSharing>("SocialSharing");
}

}  // namespace game

#pragma once
// SettingsScreen: the player's settings (sound, controls, picture, window, interface), one
// SettingRow each, shown over the start screen or the pause menu. Every change is stored in
// the desktop settings at once and takes effect from the next frame; the rows follow changes
// made elsewhere while it is open (F11 switching full screen). Restore puts every row back to
// its default. It plays with the mouse, touch, keyboard and pad: its panel is a focus group
// whose Cancel (Escape, pad B) closes the screen.
//
// The layout is content/ui/settings_screen.json (written by tools/content/make_menus.py);
// a menu opens it with Open and hears onClose.
//
// Scene JSON: {"type": "SettingsScreen", "fields": {"panel": {"ref": "settingsPanel"},
//   "onClose": [...]}}
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/event_list.h"
#include "engine/reflect/type_registry.h"
#include "game/shell/setting_row.h"

namespace game {

class SettingsScreen : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<SettingsScreen>& t);

  engine::Ref<engine::GameObject> panel;
  engine::EventList onClose;

  void Open();
  void Close();
  void RestoreDefaults();
  bool isOpen() const;
  // The rows under the panel, in layout order.
  std::vector<SettingRow*> Rows() const;

  void Awake() override;
  void Update() override;

 private:
  void RefreshRows();
  uint64_t seenVersion_ = 0;
};

}  // namespace game

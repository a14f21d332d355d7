/*
 * Opens and closes the settings panel, whose own active flag is the open state, so there is no
 * copy to keep in step. While it is open, Update compares the store's version with `seenVersion_`
 * and refreshes the rows when they differ. Close acts only on an open screen, so a repeated call
 * does not invoke onClose again.
 */
#include "game/shell/settings_screen.h"

#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"

namespace game {
using namespace engine;

void SettingsScreen::Reflect(TypeBuilder<SettingsScreen>& t) {
  t.base<Behaviour>()
      .field("panel", &SettingsScreen::panel)
      .field("onClose", &SettingsScreen::onClose)
      .method("Open", &SettingsScreen::Open)
      .method("Close", &SettingsScreen::Close)
      .method("RestoreDefaults", &SettingsScreen::RestoreDefaults);
}

void SettingsScreen::Awake() {
  if (panel) panel->SetActive(false);
}

bool SettingsScreen::isOpen() const { return panel && panel->activeSelf(); }

std::vector<SettingRow*> SettingsScreen::Rows() const {
  return panel ? panel->GetComponentsInChildren<SettingRow>(true) : std::vector<SettingRow*>{};
}

void SettingsScreen::RefreshRows() {
  // Taken before the rows read the store, so a change made during the refresh is noticed by the
  // next Update.
  seenVersion_ = PlayerPrefs::Settings().version();
  for (SettingRow* row : Rows()) row->Refresh();
}

void SettingsScreen::Open() {
  if (!panel || isOpen()) return;
  panel->SetActive(true);
  RefreshRows();
}

void SettingsScreen::Close() {
  if (!isOpen()) return;
  // Hidden first, so onClose listeners already find isOpen() false.
  panel->SetActive(false);
  onClose.Invoke();
}

void SettingsScreen::RestoreDefaults() {
  for (SettingRow* row : Rows()) row->Restore();
  RefreshRows();
}

void SettingsScreen::Update() {
  if (isOpen() && PlayerPrefs::Settings().version() != seenVersion_) RefreshRows();
}

}  // namespace game

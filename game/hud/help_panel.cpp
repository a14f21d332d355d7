#include "game/hud/help_panel.h"

#include "engine/core/game_object.h"
#include "engine/input/virtual_input.h"

namespace game {
using namespace engine;

void HelpPanel::Reflect(TypeBuilder<HelpPanel>& t) {
  t.base<Behaviour>()
      .field("panel", &HelpPanel::panel)
      .field("toggleButton", &HelpPanel::toggleButton)
      .method("Toggle", &HelpPanel::Toggle)
      .method("Show", &HelpPanel::Show)
      .method("Hide", &HelpPanel::Hide);
}

bool HelpPanel::isShown() const { return panel && panel->activeSelf(); }

void HelpPanel::Show() {
  if (!panel) return;
  panel->SetActive(true);
  if (!holder_)
    if (GameManager* manager = GameManager::Instance()) {
      manager->HoldForMenu();
      holder_ = Ref<GameManager>(manager);
    }
}

void HelpPanel::Hide() {
  if (panel) panel->SetActive(false);
  if (GameManager* manager = holder_.get()) manager->ReleaseForMenu();
  holder_.Reset();
}

void HelpPanel::OnDestroy() {
  if (GameManager* manager = holder_.get()) manager->ReleaseForMenu();
  holder_.Reset();
}

void HelpPanel::Toggle() {
  if (isShown())
    Hide();
  else
    Show();
}

void HelpPanel::Awake() { Hide(); }

void HelpPanel::Update() {
  // The on-screen layer also hears the desktop button of the same name.
  if (!toggleButton.empty() && VirtualInput::GetButtonDown(toggleButton)) Toggle();
}

}  // namespace game

/*
 * Derives what the pause menu shows from `paused_`, `confirming_` and whether a sub-screen is
 * open: an action changes a flag or opens a screen, then ShowPanels brings the panels in line.
 * Update makes the same check every frame, so the menu comes back after a sub-screen closes
 * without being told. The play is held through a GameManager kept in `holder_`, and Resume or
 * OnDestroy releases that same one.
 */
#include "game/shell/pause_menu.h"

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/ui_system.h"

namespace game {
using namespace engine;

void PauseMenu::Reflect(TypeBuilder<PauseMenu>& t) {
  t.base<Behaviour>()
      .field("panel", &PauseMenu::panel)
      .field("quitConfirm", &PauseMenu::quitConfirm)
      .field("resumeButton", &PauseMenu::resumeButton)
      .field("settingsButton", &PauseMenu::settingsButton)
      .field("controlsButton", &PauseMenu::controlsButton)
      .field("settings", &PauseMenu::settings)
      .field("controlsPanel", &PauseMenu::controlsPanel)
      .field("onControls", &PauseMenu::onControls)
      .field("pauseButton", &PauseMenu::pauseButton)
      .field("mainMenuScene", &PauseMenu::mainMenuScene)
      .method("Open", &PauseMenu::Open)
      .method("Resume", &PauseMenu::Resume)
      .method("Back", &PauseMenu::Back)
      .method("OpenSettings", &PauseMenu::OpenSettings)
      .method("OpenControls", &PauseMenu::OpenControls)
      .method("ToMainMenu", &PauseMenu::ToMainMenu)
      .method("AskQuit", &PauseMenu::AskQuit)
      .method("CancelQuit", &PauseMenu::CancelQuit)
      .method("ConfirmQuit", &PauseMenu::ConfirmQuit);
}

void PauseMenu::Awake() { ShowPanels(); }

bool PauseMenu::SubScreenOpen() const {
  return (settings && settings->isOpen()) || (controlsPanel && controlsPanel->activeInHierarchy());
}

// Both panels hide under a sub-screen, but `confirming_` is kept, so a pending question returns
// with the menu. SetActive is called only on a difference, as Update comes here every frame.
void PauseMenu::ShowPanels() {
  const bool sub = SubScreenOpen();
  if (panel && panel->activeSelf() != (paused_ && !sub)) panel->SetActive(paused_ && !sub);
  const bool ask = paused_ && confirming_ && !sub;
  if (quitConfirm && quitConfirm->activeSelf() != ask) quitConfirm->SetActive(ask);
}

// A group shown anew starts at its first selected control: the button that opened the screen
// the menu comes back from.
void PauseMenu::FocusOnReturn(Selectable* button) {
  FocusGroup* group = panel ? panel->GetComponent<FocusGroup>() : nullptr;
  if (group) group->firstSelected = Ref<Selectable>(button);
}

void PauseMenu::Open() {
  if (paused_) return;
  paused_ = true;
  confirming_ = false;
  // Resume and OnDestroy release through `holder_` and not through a new Instance() call, so the
  // hold and its release reach the same manager. With no manager the menu still opens, but nothing
  // is held.
  if (GameManager* manager = GameManager::Instance()) {
    manager->HoldForMenu();
    holder_ = Ref<GameManager>(manager);
  }
  // An earlier visit may have left the focus target on the settings or controls button. It must be
  // set before ShowPanels, which shows the group.
  FocusOnReturn(resumeButton.get());
  ShowPanels();
}

void PauseMenu::Resume() {
  if (!paused_) return;
  // The onClose listeners run here, while the menu still counts as paused.
  if (settings && settings->isOpen()) settings->Close();
  paused_ = false;
  confirming_ = false;
  if (GameManager* manager = holder_.get()) manager->ReleaseForMenu();
  holder_.Reset();
  ShowPanels();
}

void PauseMenu::Back() {
  if (confirming_)
    CancelQuit();
  else
    Resume();
}

void PauseMenu::OpenSettings() {
  if (!paused_ || !settings) return;
  FocusOnReturn(settingsButton.get());
  settings->Open();
  ShowPanels();
}

void PauseMenu::OpenControls() {
  if (!paused_) return;
  FocusOnReturn(controlsButton.get());
  onControls.Invoke();
  ShowPanels();
}

void PauseMenu::ToMainMenu() {
  if (!paused_) return;
  const BuildEntry* entry = world().FindBuildEntry(mainMenuScene);
  if (!entry) {
    LogError("PauseMenu: no scene \"" + mainMenuScene + "\" in the build list");
    return;
  }
  // The play stays held while the menu loads; its own manager starts time again.
  if (GameManager* manager = GameManager::Instance()) manager->LoadScene(entry->buildIndex);
}

void PauseMenu::AskQuit() {
  if (!paused_) return;
  confirming_ = true;
  ShowPanels();
}

void PauseMenu::CancelQuit() {
  confirming_ = false;
  ShowPanels();
}

void PauseMenu::ConfirmQuit() {
  if (!confirming_) return;
  if (GameManager* manager = GameManager::Instance())
    manager->Quit();
  else
    Application::Quit();
}

void PauseMenu::Update() {
  const bool sub = SubScreenOpen();
  // A screen that closed this frame (on Escape) took that press; so did a menu's Cancel.
  const bool keysElsewhere = sub || subWasOpen_ || UiSystem::Of(world()).cancelHandledThisFrame();
  // Overwritten only after `keysElsewhere` has read last frame's value: if the settings closed on
  // Escape earlier in this frame, `sub` is false but `subWasOpen_` is still true, so the same
  // press does not also resume.
  subWasOpen_ = sub;
  ShowPanels();
  InputSystem& input = InputSystem::Of(world());
  if (pauseButton.empty() || !input.map().FindButton(pauseButton) || !input.GetButtonDown(pauseButton)) return;
  if (keysElsewhere) return;
  if (paused_)
    Back();
  else
    Open();
}

void PauseMenu::OnDestroy() {
  // ToMainMenu leaves `paused_` true, so the hold can still stand when the scene goes.
  if (paused_ && holder_) holder_->ReleaseForMenu();
  holder_.Reset();
  paused_ = false;
}

}  // namespace game

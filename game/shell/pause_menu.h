#pragma once
// PauseMenu: the menu over a game scene. The pause button (`pauseButton`, "Pause": Escape,
// the pad's Start) opens it: the play stops through the scene's GameManager (time scale 0,
// sound held off, the mouse freed; a first Escape while the mouse is held does both) and the
// menu offers RESUME, SETTINGS, CONTROLS, MAIN MENU and QUIT (asked again: yes or no).
// Back (Escape, pad B, or the pause button again) closes what is on top: the question, else
// the menu, and resuming gives back the time scale that was in force when the menu opened.
//
// While the settings or the controls screen is open over it, the menu waits hidden and its
// keys are theirs; it shows again when they close, with the focus on the button that opened
// them. MAIN MENU loads the scene named `mainMenuScene` ("MainMenu") behind the GameManager's
// loading overlay.
//
// Scene JSON: {"type": "PauseMenu", "fields": {"panel": {"ref": "pausePanel"},
//   "quitConfirm": {"ref": "quitConfirm"}, "resumeButton": {"ref": "resume", "component":
//   "Button"}, "settingsButton": ..., "controlsButton": ..., "settings": {"ref": "settings",
//   "component": "SettingsScreen"}, "controlsPanel": {"ref": "controls/panel"},
//   "onControls": [{"target": {"ref": "controls"}, "component": "ControlsScreen",
//   "method": "Open"}], "mainMenuScene": "MainMenu"}}
#include <string>

#include "engine/core/component.h"
#include "engine/reflect/event_list.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/selectable.h"
#include "game/shell/game_manager.h"
#include "game/shell/settings_screen.h"

namespace game {

class PauseMenu : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<PauseMenu>& t);

  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::GameObject> quitConfirm;
  engine::Ref<engine::Selectable> resumeButton;
  engine::Ref<engine::Selectable> settingsButton;
  engine::Ref<engine::Selectable> controlsButton;
  engine::Ref<SettingsScreen> settings;
  engine::Ref<engine::GameObject> controlsPanel;  // shown while the controls screen is open
  engine::EventList onControls;                   // opens the controls screen
  std::string pauseButton = "Pause";
  std::string mainMenuScene = "MainMenu";

  void Open();
  void Resume();
  void Back();
  void OpenSettings();
  void OpenControls();
  void ToMainMenu();
  void AskQuit();
  void CancelQuit();
  void ConfirmQuit();

  bool isPaused() const { return paused_; }
  bool isAskingToQuit() const { return confirming_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool SubScreenOpen() const;
  void ShowPanels();
  void FocusOnReturn(engine::Selectable* button);

  bool paused_ = false;
  bool confirming_ = false;
  bool subWasOpen_ = false;
  engine::Ref<GameManager> holder_;  // the manager holding the play for this menu
};

}  // namespace game

#pragma once
// HelpPanel: the in-game panel that lists the controls. It starts hidden; the input button
// `toggleButton` ("Help": F1, the pad's Back) opens and closes it, and on-screen buttons
// bind Toggle, Show or Hide. Put it on an object that stays active (the HUD), not on the
// panel itself, so the key still works while the panel is hidden. While it is shown the play
// is held through the GameManager, as the pause menu holds it (HoldForMenu).
//
// Scene JSON: {"type": "HelpPanel", "fields": {"panel": {"ref": "helpPanel"},
//   "toggleButton": "Help"}}
#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/shell/game_manager.h"

namespace game {

class HelpPanel : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<HelpPanel>& t);

  engine::Ref<engine::GameObject> panel;
  std::string toggleButton = "Help";  // empty: no key, buttons only

  void Toggle();
  void Show();
  void Hide();
  bool isShown() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Ref<GameManager> holder_;  // the manager holding the play while the panel is shown
};

}  // namespace game

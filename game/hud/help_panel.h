#pragma once
// HelpPanel: the in-game panel that lists the controls. It starts hidden; the input button
// `toggleButton` ("Help": F1, the pad's Back) opens and closes it, and on-screen buttons
// bind Toggle, Show or Hide. Put it on an object that stays active (the HUD), not on the
// panel itself, so the key still works while the panel is hidden. While it is shown the play
// is held through the GameManager, as the pause menu holds it (HoldForMenu).
//
// The keys and pad columns (`keysColumn`, `padColumn`: one line per row) are written for the
// shipped mapping; `rowNames` gives, line by line, the input names a row stands for
// ("Horizontal,Vertical", "Jump"; empty for none). When the panel is shown, a line whose names
// the player has rebound shows the player's controls in place of the shipped words.
//
// Scene JSON: {"type": "HelpPanel", "fields": {"panel": {"ref": "helpPanel"},
//   "toggleButton": "Help", "keysColumn": {"ref": "keys", "component": "Text"},
//   "padColumn": {"ref": "pad", "component": "Text"}, "rowNames": ["", "Horizontal,Vertical"]}}
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/text.h"
#include "game/shell/game_manager.h"

namespace game {

class HelpPanel : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<HelpPanel>& t);

  engine::Ref<engine::GameObject> panel;
  std::string toggleButton = "Help";  // empty: no key, buttons only
  engine::Ref<engine::Text> keysColumn;
  engine::Ref<engine::Text> padColumn;
  std::vector<std::string> rowNames;

  void Toggle();
  void Show();
  void Hide();
  bool isShown() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowPlayersBindings();

  engine::Ref<GameManager> holder_;  // the manager holding the play while the panel is shown
  std::string shippedKeys_, shippedPad_;
  bool keptShipped_ = false;
};

}  // namespace game

#pragma once
// ControlsScreen: the controls (remapping) screen. It lists every button and axis direction of
// one context ("foot", "car", "menu") with its keyboard and pad binding. A click on a binding
// waits for the next key, mouse button or pad button pressed and takes it (Escape cancels);
// rows that share a control with another row of the context are marked; RestoreDefaults puts
// every binding back. Every change is saved in the desktop settings at once, so it holds in the
// next run. "Cancel" (Escape, pad B) closes the screen when no binding is waiting, and so does
// `openButton`, which also opens it.
//
// With a FocusGroup on `panel` the screen plays from the keyboard or the pad too: the arrows or
// the d-pad move among the tabs and bindings and Submit (Return, pad A) picks one. While a
// binding waits the group rests, so the press it takes moves and presses nothing; a wait for a
// key is also cancelled by the pad's "Cancel" (B), so a player with only a pad is never stuck.
//
// Rows are copies of `rowTemplate` (inactive in the layout) placed top down in `list`: its
// children "Label" (Text), "Key" and "Pad" (Buttons, each with a Text child). The layout is
// content/ui/controls_screen.json; a menu opens it with Open and hears onClose.
//
// Scene JSON: {"type": "ControlsScreen", "fields": {"panel": {"ref": "panel"},
//   "rowTemplate": {"ref": "row"}, "list": {"ref": "list"},
//   "contextTitle": {"ref": "title", "component": "Text"}, "status": {"ref": "status",
//   "component": "Text"}, "rowHeight": 30, "onClose": [...]}}
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/input_bindings.h"
#include "engine/reflect/event_list.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/text.h"

namespace game {

class ControlsScreen : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<ControlsScreen>& t);

  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::GameObject> rowTemplate;
  engine::Ref<engine::GameObject> list;
  engine::Ref<engine::Text> contextTitle;
  engine::Ref<engine::Text> status;
  float rowHeight = 30;      // canvas units between rows
  std::string context = "foot";
  engine::EventList onClose;  // after Close, for the menu that opened the screen
  std::string openButton;     // a named button that opens and closes it ("Controls"); empty: none

  void Open();
  void Close();
  bool isOpen() const;
  void ShowContext(std::string name);
  void NextContext();
  void PreviousContext();
  void RestoreDefaults();
  // Waits for the next press for row `row` (in list order) of the shown context.
  void StartRebind(int row, engine::BindingDevice device);
  // A binding waits for its control: Escape and the pad belong to this screen until it is
  // taken or cancelled.
  bool waiting() const { return waiting_.has_value(); }
  const std::vector<engine::BindingSlot>& slots() const { return slots_; }
  // The texts a row shows: label (with its conflicts), key column, pad column.
  std::string LabelText(size_t row) const;
  std::string BindingText(size_t row, engine::BindingDevice device) const;

  void Awake() override;
  void Update() override;

 private:
  void Rebuild();
  void Refresh();
  // The panel's focus group rests while a binding waits and in the frame that ended the wait.
  void RestFocus(bool rest);

  std::vector<engine::BindingSlot> slots_;
  std::vector<engine::Ref<engine::GameObject>> rows_;
  struct Waiting {
    size_t row;
    engine::BindingDevice device;
  };
  std::optional<Waiting> waiting_;
  long endedWaitFrame_ = -1;  // the frame whose Escape cancelled a wait is not also a Cancel
  long startedWaitFrame_ = -1;  // the press that picked a binding (pad A) is not taken for it
};

}  // namespace game

#pragma once
// FocusGroup: marks a menu panel for keyboard and pad play. While a group is shown, the arrows,
// the left stick or the d-pad move the focus among the interactable controls inside it, Submit
// (Return, pad A) presses the focused one and Cancel (Escape, pad B) runs `onCancel` ("back").
// When several groups are shown, the one drawn last (the topmost) has the focus; the others
// wait. A group that is shown again starts at `firstSelected` (or its first control).
// With `listOrder` set, up and down walk the controls in hierarchy order instead, wrapping at
// the ends (a menu of several columns read as one list); left and right still move by place.
//
// The group also shields what lies beneath it: a pointer that lands on its panel (and on no
// control of it) goes nowhere, and a mouse click there is not a desktop "Fire1".
//
// Scene JSON: {"type": "FocusGroup", "fields": {"firstSelected": {"ref": "resume",
//   "component": "Button"}, "onCancel": [{"target": {"ref": "menu"}, "component": "PauseMenu",
//   "method": "Back"}]}}
#include "engine/core/component.h"
#include "engine/reflect/event_list.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/selectable.h"

namespace engine {

class FocusGroup : public Behaviour, public PointerHandler {
 public:
  static void Reflect(TypeBuilder<FocusGroup>& t);

  Ref<Selectable> firstSelected;  // empty: the first interactable control in hierarchy order
  EventList onCancel;
  bool listOrder = false;
};

}  // namespace engine

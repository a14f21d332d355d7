#pragma once
// Button: a control that clicks when a pointer that went down on it is released over it.
//
// onClick runs its scene-bound calls, then the listeners that code added (AddListener /
// RemoveListener / RemoveAllListeners); a listener may remove listeners or hide the button
// while the click runs. onDown and onUp run when a pointer presses and releases (or loses)
// the button. With `virtualButton` set, the button holds that button of the on-screen input
// layer (VirtualInput, e.g. "Jump") from press to release.
// A non-interactable button swallows pointers without clicking and shows disabledColor.
// Submit on the focused button clicks it (onClick only: no press of `virtualButton`).
//
// Scene JSON: {"type": "Button", "fields": {"interactable": true,
//   "onClick": [{"target": {"ref": "menu"}, "component": "MainMenu", "method": "Play"}],
//   "onDown": [], "onUp": [], "virtualButton": "Jump", "pressedColor": [0.8, 0.8, 0.8, 1]}}
#include <string>

#include "engine/reflect/event_list.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  static void Reflect(TypeBuilder<Button>& t);

  EventList onClick;
  EventList onDown;
  EventList onUp;
  std::string virtualButton;  // empty: none

  void OnPointerDown(const UiPointerEvent& e) override;
  void OnPointerUp(const UiPointerEvent& e, bool inside, bool canceled) override;
  void OnDisable() override;
  void OnSubmit() override;
};

}  // namespace engine

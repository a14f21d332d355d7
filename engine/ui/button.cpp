/*
 * Turns pointer, submit and disable events into the button's event lists and, when virtualButton
 * is set, into a press and release of that on-screen input button. Selectable keeps the pressed
 * state, so the pointer handlers read it before calling the base class.
 */
#include "engine/ui/button.h"

#include "engine/input/virtual_input.h"

namespace engine {

void Button::Reflect(TypeBuilder<Button>& t) {
  t.base<Selectable>().field("onClick", &Button::onClick).field("onDown", &Button::onDown).field("onUp", &Button::onUp)
      .field("virtualButton", &Button::virtualButton);
}

void Button::OnPointerDown(const UiPointerEvent& e) {
  bool wasPressed = isPressed();
  Selectable::OnPointerDown(e);
  if (!wasPressed && !virtualButton.empty()) VirtualInput::SetButtonDown(virtualButton);
  onDown.Invoke();
}

void Button::OnPointerUp(const UiPointerEvent& e, bool inside, bool canceled) {
  bool wasPressed = isPressed();
  Selectable::OnPointerUp(e, inside, canceled);
  if (wasPressed && !isPressed() && !virtualButton.empty()) VirtualInput::SetButtonUp(virtualButton);
  // Decided before any call runs: onUp may change the button's state.
  bool click = inside && !canceled && isActiveAndEnabled() && IsInteractable();
  onUp.Invoke();
  if (click) onClick.Invoke();
}

void Button::OnSubmit() {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnDisable() {
  // Tested before the base call, while isPressed() still tells of the press; a button hidden
  // mid-press would otherwise leave the virtual button held.
  if (isPressed() && !virtualButton.empty()) VirtualInput::SetButtonUp(virtualButton);
  Selectable::OnDisable();
}

}  // namespace engine

/*
 * Turns releases, focus moves and Submit into one of two events, and keeps no current choice
 * itself.
 */
#include "engine/ui/stepper.h"

namespace engine {

void Stepper::Reflect(TypeBuilder<Stepper>& t) {
  t.base<Selectable>()
      .field("onPrevious", &Stepper::onPrevious)
      .field("onNext", &Stepper::onNext)
      .field("backFraction", &Stepper::backFraction)
      .method("StepPrevious", &Stepper::StepPrevious)
      .method("StepNext", &Stepper::StepNext);
}

void Stepper::StepPrevious() {
  // Guarded here as well because the method is also reachable by name through reflection.
  if (isActiveAndEnabled() && IsInteractable()) onPrevious.Invoke();
}

void Stepper::StepNext() {
  if (isActiveAndEnabled() && IsInteractable()) onNext.Invoke();
}

void Stepper::OnPointerUp(const UiPointerEvent& e, bool inside, bool canceled) {
  // Must be read before the base call lowers the count; it is false if disabling the control
  // cleared the press.
  const bool wasPressed = isPressed();
  Selectable::OnPointerUp(e, inside, canceled);
  if (!wasPressed || !inside || canceled) return;
  const float width = e.rect.max.x - e.rect.min.x;
  // For a rect from x = 100 to 300 and a fraction of 0.4, x below 180 steps back and 180 itself
  // steps forward.
  if (width > 0 && e.position.x < e.rect.min.x + backFraction * width)
    StepPrevious();
  else
    StepNext();
}

bool Stepper::OnNavigate(Vec2 move) {
  if (move.x == 0.0f || !IsInteractable()) return false;
  if (move.x < 0)
    StepPrevious();
  else
    StepNext();
  return true;
}

}  // namespace engine

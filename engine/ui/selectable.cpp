/*
 * Derives a control's tint from its own switch, the enclosing groups and the press count; being
 * disabled wins over being pressed.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
  t.base<Behaviour>()
      .field("interactable", &Selectable::interactable)
      .field("targetGraphic", &Selectable::targetGraphic)
      .field("normalColor", &Selectable::normalColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("disabledColor", &Selectable::disabledColor);
}

bool Selectable::IsInteractable() const { return interactable && GroupsInteractable(*gameObject()); }

Color Selectable::CurrentTint() const {
  if (!IsInteractable()) return disabledColor;
  return isPressed() ? pressedColor : normalColor;
}

// What CurrentTint and ResolvedTarget are made of (the enclosing groups count for themselves).
void Selectable::HashUiState(UiStateHash& h) const {
  h.Add(interactable);
  // Hashes whether the control is held, not the count, since a second finger leaves the tint as it
  // is.
  h.Add(pressCount_ > 0);
  h.Add(normalColor);
  h.Add(pressedColor);
  h.Add(disabledColor);
  h.Add(static_cast<const void*>(targetGraphic.get()));
}

// The fallback is looked up on every call, and the result is null when the object has no Graphic
// either.
Graphic* Selectable::ResolvedTarget() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

}  // namespace engine

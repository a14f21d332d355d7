#pragma once
// Selectable: the base of the controls a player presses (Button, Slider). It can be made
// non-interactable, and tints its target graphic by state: normal, pressed, disabled.
// The tint multiplies the graphic's own colour when drawn; it never changes `color`.
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Selectable : public Behaviour, public PointerHandler {
 public:
  static void Reflect(TypeBuilder<Selectable>& t);

  bool interactable = true;
  Ref<Graphic> targetGraphic;  // empty: the first Graphic on this object
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // interactable, and every enclosing CanvasGroup lets it be.
  bool IsInteractable() const;
  // Held down by at least one pointer.
  bool isPressed() const { return pressCount_ > 0; }
  // The tint for the current state.
  Color CurrentTint() const;
  Graphic* ResolvedTarget() const;

  bool AcceptsPointers() const override { return IsInteractable(); }
  void OnPointerDown(const UiPointerEvent&) override { ++pressCount_; }
  void OnPointerUp(const UiPointerEvent&, bool, bool) override {
    if (pressCount_ > 0) --pressCount_;
  }
  void OnDisable() override { pressCount_ = 0; }

 private:
  int pressCount_ = 0;
};

}  // namespace engine

#pragma once
// Selectable: the base of the controls a player presses (Button, Slider). It can be made
// non-interactable, and tints its target graphic by state: normal, pressed, disabled.
// The tint multiplies the graphic's own colour when drawn; it never changes `color`.
// Inside a shown FocusGroup the keyboard and the pad reach it too: the focused control is
// framed, Submit presses it (OnSubmit) and a move may be its own (OnNavigate, a slider's
// left and right).
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Selectable : public Behaviour, public PointerHandler, public UiStateSource {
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
  // The state its tint and its target graphic come from.
  void HashUiState(UiStateHash& h) const override;

  bool AcceptsPointers() const override { return IsInteractable(); }
  void OnPointerDown(const UiPointerEvent&) override { ++pressCount_; }
  void OnPointerUp(const UiPointerEvent&, bool, bool) override {
    if (pressCount_ > 0) --pressCount_;
  }
  void OnDisable() override { pressCount_ = 0; }

  // Submit (Return, pad A) while this control has the focus.
  virtual void OnSubmit() {}
  // A move of the focus while this control has it, one step in canvas directions (x right,
  // y up). True when the control used it itself; false lets the focus move on.
  virtual bool OnNavigate(Vec2 /*direction*/) { return false; }

 private:
  int pressCount_ = 0;
};

}  // namespace engine

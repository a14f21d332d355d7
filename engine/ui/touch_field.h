#pragma once
// TouchField: a screen area that reports how far the pointer holding it moved this frame,
// for turning the camera. The first pointer that goes down on it owns it until released.
//
// TouchDist() is in canvas units (y up), so the same swipe turns the camera the same amount
// on any screen; at the 960×540 reference it equals pixels. It is (0, 0) in a frame without
// movement and after the release. Pressed() is true while the pointer is held.
// A touch field needs no Image: without a Graphic its own rect catches pointers.
//
// Scene JSON: {"type": "TouchField"}
#include <optional>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class TouchField : public Behaviour, public PointerHandler {
 public:
  static void Reflect(TypeBuilder<TouchField>& t);

  Vec2 TouchDist() const { return delta_; }
  bool Pressed() const { return pointerId_.has_value(); }

  bool AcceptsPointers() const override;
  bool ClaimsMouseClicks() const override { return false; }
  void OnRouteBegin() override { delta_ = Vec2(0.0f); }
  void OnPointerDown(const UiPointerEvent& e) override;
  void OnDrag(const UiPointerEvent& e) override;
  void OnPointerUp(const UiPointerEvent& e, bool inside, bool canceled) override;
  void OnDisable() override;

 private:
  std::optional<int> pointerId_;
  Vec2 delta_{0.0f};
};

}  // namespace engine

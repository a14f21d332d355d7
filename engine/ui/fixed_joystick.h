#pragma once
// FixedJoystick: an on-screen stick fixed in place. Dragging a pointer that went down inside
// the joystick's rect gives Horizontal() and Vertical() in -1..1: the offset of the pointer
// from the rect's centre divided by half the rect's size, limited to length 1. Releasing
// returns both to 0.
//
//   deadZone (0..1): an offset shorter than this reads as 0 on both axes.
//   axisOptions: Both, or Horizontal / Vertical only (the other axis reads 0).
//   snapX / snapY: that axis reads -1, 0 or 1; it reads 0 while the stick points within
//     22.5° of the other axis (straight up or down for X, straight left or right for Y).
//   handle: a child moved to show the offset (its anchoredPosition, from its anchor centre),
//     travelling handleRange × half the rect's size at full deflection.
//   horizontalAxis / verticalAxis: names of on-screen input axes (VirtualInput, e.g.
//     "HorizontalJoystick") that follow Horizontal() and Vertical(); empty for none.
//
// Scene JSON: {"type": "FixedJoystick", "fields": {"handleRange": 1, "deadZone": 0,
//   "axisOptions": "Both", "snapX": false, "snapY": false, "handle": {"ref": "stickHandle"},
//   "horizontalAxis": "", "verticalAxis": ""}}
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

enum class AxisOptions { Both, Horizontal, Vertical };

class FixedJoystick : public Behaviour, public PointerHandler {
 public:
  static void Reflect(TypeBuilder<FixedJoystick>& t);

  float handleRange = 1.0f;
  float deadZone = 0.0f;
  AxisOptions axisOptions = AxisOptions::Both;
  bool snapX = false;
  bool snapY = false;
  Ref<RectTransform> handle;
  std::string horizontalAxis;
  std::string verticalAxis;

  float Horizontal() const;
  float Vertical() const;
  Vec2 Direction() const { return {Horizontal(), Vertical()}; }
  bool isHeld() const { return pointerId_.has_value(); }

  bool AcceptsPointers() const override;
  void OnPointerDown(const UiPointerEvent& e) override;
  void OnDrag(const UiPointerEvent& e) override;
  void OnPointerUp(const UiPointerEvent& e, bool inside, bool canceled) override;
  void OnDisable() override;

 private:
  void Release();
  void Publish() const;
  float Snap(float value, bool horizontal) const;
  std::optional<int> pointerId_;
  Vec2 input_{0.0f};
};

}  // namespace engine

/*
 * Turns one pointer's drag into a stick vector, moves the handle and publishes the axes to
 * VirtualInput. Pointer down claims the stick and runs the drag code at once; up or disable goes
 * through Release. The vector is stored raw, and axis limits and snapping are applied when it is
 * read.
 */
#include "engine/ui/fixed_joystick.h"

#include "engine/core/game_object.h"
#include "engine/input/virtual_input.h"
#include "engine/ui/canvas_group.h"

namespace engine {

void FixedJoystick::Reflect(TypeBuilder<FixedJoystick>& t) {
  t.base<Behaviour>()
      .field("handleRange", &FixedJoystick::handleRange)
      .field("deadZone", &FixedJoystick::deadZone)
      .field("axisOptions", &FixedJoystick::axisOptions)
      .field("snapX", &FixedJoystick::snapX)
      .field("snapY", &FixedJoystick::snapY)
      .field("handle", &FixedJoystick::handle)
      .field("horizontalAxis", &FixedJoystick::horizontalAxis)
      .field("verticalAxis", &FixedJoystick::verticalAxis);
}

bool FixedJoystick::AcceptsPointers() const { return GroupsInteractable(*gameObject()); }

float FixedJoystick::Snap(float value, bool horizontal) const {
  if (value == 0.0f) return 0.0f;
  if (axisOptions == AxisOptions::Both) {
    // Angle of the stick from the axis we are not reading, 0..90 degrees.
    float other = horizontal ? std::fabs(input_.y) : std::fabs(input_.x);
    // Small angles mean the stick leans to the other axis: 0.3 with other 0.9 is about 18 degrees
    // and reads 0, while 0.5 with 0.5 is 45 and reads 1.
    float angle = std::atan2(std::fabs(value), other) * kRad2Deg;
    if (angle < 22.5f) return 0.0f;
  }
  return value > 0 ? 1.0f : -1.0f;
}

float FixedJoystick::Horizontal() const {
  if (axisOptions == AxisOptions::Vertical) return 0.0f;
  return snapX ? Snap(input_.x, true) : input_.x;
}

float FixedJoystick::Vertical() const {
  if (axisOptions == AxisOptions::Horizontal) return 0.0f;
  return snapY ? Snap(input_.y, false) : input_.y;
}

void FixedJoystick::OnPointerDown(const UiPointerEvent& e) {
  if (pointerId_) return;  // one finger steers; others are held but ignored
  pointerId_ = e.pointerId;
  OnDrag(e);
}

void FixedJoystick::OnDrag(const UiPointerEvent& e) {
  if (!pointerId_ || *pointerId_ != e.pointerId) return;
  Vec2 radius = e.rect.size() * 0.5f;
  if (radius.x <= 0 || radius.y <= 0) return;
  Vec2 offset = (e.position - e.rect.center()) / radius;
  float length = glm::length(offset);
  // Dividing both parts by the length keeps the direction: (3, 4) has length 5 and becomes (0.6,
  // 0.8).
  if (length > 1.0f) offset /= length;
  // Values beyond the dead zone are not rescaled: with 0.2, an offset of length 0.25 keeps that
  // length.
  if (length < deadZone) offset = Vec2(0.0f);
  input_ = offset;
  if (RectTransform* h = handle.get()) {
    // Uses the unsnapped input, so the handle moves smoothly even when a snapped axis jumps
    // between -1, 0 and 1.
    Vec2 shown = {axisOptions == AxisOptions::Vertical ? 0.0f : input_.x,
                  axisOptions == AxisOptions::Horizontal ? 0.0f : input_.y};
    h->anchoredPosition = shown * radius * handleRange;
  }
  Publish();
}

void FixedJoystick::Publish() const {
  if (!horizontalAxis.empty()) VirtualInput::SetAxis(horizontalAxis, Horizontal());
  if (!verticalAxis.empty()) VirtualInput::SetAxis(verticalAxis, Vertical());
}

void FixedJoystick::OnPointerUp(const UiPointerEvent& e, bool, bool) {
  if (pointerId_ && *pointerId_ == e.pointerId) Release();
}

void FixedJoystick::Release() {
  // Read before the reset, so that disabling an idle stick does not write zeros to its axes.
  bool held = pointerId_.has_value();
  pointerId_.reset();
  input_ = Vec2(0.0f);
  if (RectTransform* h = handle.get()) h->anchoredPosition = Vec2(0.0f);
  if (held) Publish();
}

void FixedJoystick::OnDisable() { Release(); }

}  // namespace engine

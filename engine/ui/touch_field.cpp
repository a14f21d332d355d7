/*
 * Sums the movement of one owning pointer between routing passes: OnRouteBegin clears the sum,
 * drags add to it, and release or disabling clears both sum and owner.
 */
#include "engine/ui/touch_field.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

void TouchField::Reflect(TypeBuilder<TouchField>& t) { t.base<Behaviour>(); }

bool TouchField::AcceptsPointers() const { return GroupsInteractable(*gameObject()); }

void TouchField::OnPointerDown(const UiPointerEvent& e) {
  // A second pointer is ignored, and does not take over when the owner lifts.
  if (!pointerId_) pointerId_ = e.pointerId;
}

void TouchField::OnDrag(const UiPointerEvent& e) {
  if (pointerId_ && *pointerId_ == e.pointerId) delta_ += e.delta;
}

void TouchField::OnPointerUp(const UiPointerEvent& e, bool, bool) {
  if (pointerId_ && *pointerId_ == e.pointerId) {
    pointerId_.reset();
    delta_ = Vec2(0.0f);
  }
}

void TouchField::OnDisable() {
  pointerId_.reset();
  delta_ = Vec2(0.0f);
}

}  // namespace engine

#pragma once
// PointerHandler: what a UI component implements to take part in pointer routing. A pointer
// that goes down on a component is captured by it: every later move and the release of that
// pointer go to the same component, wherever the pointer is, until it is released.
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

struct UiPointerEvent {
  int pointerId = 0;
  Vec2 screenPosition{0.0f};  // pixels, origin top-left
  Vec2 position{0.0f};        // canvas units of the handler's canvas, y up
  Vec2 delta{0.0f};           // canvas units moved since the pointer's previous event, y up
  UiRect rect;                // the handler's rect, canvas units
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Whether the handler takes pointers now (interactable, and its canvas groups allow it).
  // A handler that refuses still catches the pointer, so nothing underneath gets it.
  virtual bool AcceptsPointers() const { return true; }
  // Whether a mouse click on this handler is the handler's alone, so the desktop mapping does
  // not also see it as a mouse button ("Fire1"). A touch field, which only turns the camera,
  // lets the click through.
  virtual bool ClaimsMouseClicks() const { return true; }
  // Called at the start of each routing pass on handlers that hold a pointer.
  virtual void OnRouteBegin() {}
  virtual void OnPointerDown(const UiPointerEvent&) {}
  virtual void OnDrag(const UiPointerEvent&) {}
  // `inside`: released over the handler's rect; `canceled`: the pointer was lost instead.
  virtual void OnPointerUp(const UiPointerEvent&, bool /*inside*/, bool /*canceled*/) {}
};

}  // namespace engine

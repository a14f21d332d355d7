#pragma once
// RectTransform: where a user-interface object sits inside its parent's rectangle.
//
// Layout units are canvas units: the canvas is referenceResolution-sized at its reference
// screen and scaled to the real screen (see canvas.h). Inside a canvas, y points UP and
// (0, 0) is the parent's bottom-left corner, so anchors [0, 1] mean "top left".
//
//   anchor box  = parent.min + anchorMin * parent.size ... parent.min + anchorMax * parent.size
//   size        = anchor box size + sizeDelta
//   pivot point = anchor box min + anchor box size * pivot + anchoredPosition
//   rect        = the box of `size` placed so that `pivot` (0..1 inside it) lies on the pivot point
//
// The GameObject's Transform is ignored by the UI. An object under a canvas without a
// RectTransform fills its parent's rect. Draw order is hierarchy order (parents before
// children, earlier siblings first), so later siblings draw on top and are hit first.
//
// Scene JSON (every field optional; the defaults are shown):
//   {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
//     "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [100, 100]}}
// A full-stretch child: "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0].
// A 200×20 bar 16 units from the top-left corner: "anchorMin": [0, 1], "anchorMax": [0, 1],
//   "pivot": [0, 1], "anchoredPosition": [16, -16], "sizeDelta": [200, 20].
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/ui_state.h"

namespace engine {

// An axis-aligned rectangle; in canvas units (y up) or in screen pixels (y down), as stated.
struct UiRect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform : public Component, public UiStateSource {
 public:
  static void Reflect(TypeBuilder<RectTransform>& t);

  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f};

  // This rect placed inside `parent` (both in canvas units).
  UiRect ComputeRect(const UiRect& parent) const;
  // The rect of the last layout pass, in canvas units; empty before the first one.
  const UiRect& rect() const { return rect_; }

  void HashUiState(UiStateHash& h) const override;

 private:
  friend class UiSystem;
  UiRect rect_;
};

}  // namespace engine

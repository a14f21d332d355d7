/*
 * Works out a rectangle from anchors, pivot, offset and size inside a parent's; the calculation
 * reads only these fields and its argument, and stores nothing.
 */
#include "engine/ui/rect_transform.h"

namespace engine {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.base<Component>()
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::HashUiState(UiStateHash& h) const {
  h.Add(anchorMin);
  h.Add(anchorMax);
  h.Add(pivot);
  h.Add(anchoredPosition);
  h.Add(sizeDelta);
}

UiRect RectTransform::ComputeRect(const UiRect& parent) const {
  Vec2 ps = parent.size();
  Vec2 boxMin = parent.min + anchorMin * ps;
  Vec2 boxMax = parent.min + anchorMax * ps;
  Vec2 size = (boxMax - boxMin) + sizeDelta;
  // In a 960×540 parent, anchors (0, 1), pivot (0, 1), offset (16, -16) and sizeDelta (200, 20)
  // put the pivot point at (16, 524), so the rect runs from (16, 504) to (216, 524).
  Vec2 pivotPoint = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
  UiRect r;
  r.min = pivotPoint - size * pivot;
  r.max = r.min + size;
  return r;
}

}  // namespace engine

/*
 * Keeps a number within two limits and converts it to and from a position along the control.
 * Pointer input becomes a fraction of the rect, then a value; focus moves add a step to the value.
 * Both end in SetValue, which constrains, stores and then notifies. UpdateVisuals goes the other
 * way, writing the value into the anchors or fill amount that layout and drawing read afterwards.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace engine {

void Slider::Reflect(TypeBuilder<Slider>& t) {
  t.base<Selectable>()
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("direction", &Slider::direction)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("onValueChanged", &Slider::onValueChanged)
      .field("keyboardStep", &Slider::keyboardStep)
      // Read from data without clamping against limits that may come later in the same
      // object; value() clamps on every read.
      .property("value", &Slider::value, &Slider::SetValueWithoutNotify)
      .method("SetValue", &Slider::SetValue);
}

void Slider::HashUiState(UiStateHash& h) const {
  Selectable::HashUiState(h);
  h.Add(value());
  h.Add(minValue);
  h.Add(maxValue);
  h.Add(direction);
  h.Add(static_cast<const void*>(fillRect.get()));
  h.Add(static_cast<const void*>(handleRect.get()));
}

float Slider::Constrain(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN has to go first, because comparisons with it are false and a clamp could let it through.
  if (std::isnan(v)) v = lo;
  v = math::Clamp(v, lo, hi);
  if (wholeNumbers) {
    v = std::round(v);
    // Rounding can leave the range again: with limits 0.2 and 2.6, 0.2 rounds to 0 and is raised
    // to 1, while 2.6 rounds to 3 and is lowered to 2.
    if (v < lo) v = std::ceil(lo);
    if (v > hi) v = std::floor(hi);
    if (v < lo) v = lo;  // no whole number between the limits
  }
  return v;
}

// Constrains again on reading, because the limits are public and may have changed since value_ was
// stored.
float Slider::value() const { return Constrain(value_); }

void Slider::SetValueWithoutNotify(float v) { value_ = Constrain(v); }

void Slider::SetValue(float v) {
  float before = value();
  value_ = Constrain(v);
  // Compares constrained values, so pushing against a limit stays silent; value_ is already stored
  // when listeners run.
  if (value_ != before) onValueChanged.Invoke();
}

float Slider::normalizedValue() const {
  // Equal limits would make the division below one by zero.
  if (math::Approximately(minValue, maxValue)) return 0.0f;
  return math::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * math::Clamp01(t)); }

void Slider::UpdateVisuals() {
  int axis = (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
  bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    Image* img = fill->GetComponent<Image>();
    if (img && img->type == ImageType::Filled) {
      img->SetFillAmount(t);
    } else {
      // Only the slider's own axis is touched. At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1
      // when reversed.
      fill->anchorMin[axis] = reverse ? 1.0f - t : 0.0f;
      fill->anchorMax[axis] = reverse ? 1.0f : t;
    }
  }
  if (RectTransform* handle = handleRect.get()) {
    float p = reverse ? 1.0f - t : t;
    handle->anchorMin[axis] = handle->anchorMax[axis] = p;
  }
}

void Slider::SetFromPointer(const UiPointerEvent& e) {
  int axis = (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
  bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  float t = math::InverseLerp(e.rect.min[axis], e.rect.max[axis], e.position[axis]);
  SetNormalizedValue(reverse ? 1.0f - t : t);
}

void Slider::OnPointerDown(const UiPointerEvent& e) {
  Selectable::OnPointerDown(e);
  SetFromPointer(e);
}

void Slider::OnDrag(const UiPointerEvent& e) {
  // A captured pointer keeps sending moves after the control is disabled, so this is asked on each
  // one.
  if (IsInteractable()) SetFromPointer(e);
}

}  // namespace engine

namespace engine {

bool Slider::OnNavigate(Vec2 move) {
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const float along = horizontal ? move.x : move.y;
  // False hands a move across the slider back to focus navigation; a move along it is used up even
  // at a limit.
  if (along == 0.0f || !IsInteractable()) return false;
  const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  float step = keyboardStep > 0.0f ? keyboardStep : std::abs(maxValue - minValue) / 10.0f;
  // A step below 1 could round back to the old value: a range of 0 to 3 gives 0.3, raised to 1.
  if (wholeNumbers) step = std::max(1.0f, std::round(step));
  const float sign = (along > 0) != reverse ? 1.0f : -1.0f;
  // Towards the larger end when the limits are given the other way round, too.
  const float towardsMax = maxValue >= minValue ? 1.0f : -1.0f;
  SetValue(value() + sign * towardsMax * step);
  return true;
}

}  // namespace engine

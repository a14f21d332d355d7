#pragma once
// Slider: a value between minValue and maxValue, shown by stretching `fillRect` along the
// slider (or by the fill amount of a Filled Image on it) and by placing `handleRect`.
//
// `value()` is always within [minValue, maxValue] (either order) and whole when
// wholeNumbers is set, whatever the limits are changed to. SetValue clamps, and runs
// onValueChanged when the value changed; listeners read value(). Pointers drag the value
// when the slider is interactable. With the focus, a move along the slider steps the value
// by `keyboardStep` (0: a tenth of the range; whole numbers step by at least 1).
//
// Scene JSON: {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 1,
//   "wholeNumbers": false, "direction": "LeftToRight", "fillRect": {"ref": "fill"},
//   "handleRect": null, "interactable": false, "onValueChanged": []}}
#include "engine/reflect/event_list.h"
#include "engine/ui/selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  static void Reflect(TypeBuilder<Slider>& t);

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  EventList onValueChanged;
  float keyboardStep = 0.0f;

  float value() const;
  void SetValue(float v);               // clamped; notifies when the value changed
  void SetValueWithoutNotify(float v);  // clamped; no notification (data, code that mirrors state)
  float normalizedValue() const;        // 0..1 between the limits
  void SetNormalizedValue(float t);

  // Moves the fill and the handle to the value; the UI system calls it before each layout.
  void UpdateVisuals();

  void HashUiState(UiStateHash& h) const override;

  void OnPointerDown(const UiPointerEvent& e) override;
  void OnDrag(const UiPointerEvent& e) override;
  bool OnNavigate(Vec2 move) override;

 private:
  float Constrain(float v) const;
  void SetFromPointer(const UiPointerEvent& e);
  float value_ = 0.0f;
};

}  // namespace engine

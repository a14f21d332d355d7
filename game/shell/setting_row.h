#pragma once
// SettingRow: one line of the settings screen, bound to one key of the desktop settings. It
// shows the stored value and stores what the player picks at once, so the renderer, window,
// input and mixer (which follow those keys) take it from the next frame on.
//
//   Slider      a number from minValue to maxValue in steps of `step`, on `slider`; shown by
//               `valueText` as `format` says: "percent" (0.8 → 80%), "times" (1.25x),
//               "metres" (400 m), or plain
//   Choice      one of `values`, shown by `labels` (same order); `stepper` steps through
//               them, wrapping at the ends; a stored value between two is shown as the
//               nearest one
//   WindowSize  the windowed size: `values` holds width, height pairs and `labels` one label
//               per pair; it is stored in "video.windowWidth" and "video.windowHeight" (`key`
//               is not used); a size of the player's own that is not in the list shows as is,
//               and before the player has one, the size the game asked for shows
//
// A stored value that the row cannot show (out of range, a text) is left in the store until
// the player picks a new one. Restore removes the key, so everyone goes back to their
// default (which `defaultValue` shows).
//
// Scene JSON: {"type": "SettingRow", "fields": {"key": "audio.musicVolume", "kind": "Slider",
//   "minValue": 0, "maxValue": 1, "step": 0.05, "defaultValue": 1, "format": "percent",
//   "slider": {"ref": "musicSlider", "component": "Slider"},
//   "valueText": {"ref": "musicValue", "component": "Text"}}}
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/slider.h"
#include "engine/ui/stepper.h"
#include "engine/ui/text.h"

namespace game {

enum class SettingKind { Slider, Choice, WindowSize };

class SettingRow : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<SettingRow>& t);

  std::string key;
  SettingKind kind = SettingKind::Slider;
  float minValue = 0;
  float maxValue = 1;
  float step = 0.05f;  // 0: any value
  float defaultValue = 1;
  std::string format;
  std::vector<float> values;
  std::vector<std::string> labels;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Stepper> stepper;
  engine::Ref<engine::Text> valueText;

  // What the row stands at now, from the store (the window's own size for WindowSize).
  float StoredValue() const;
  // The choice shown (index into labels; -1: the stored size is not in the list).
  int ChoiceIndex() const;
  // Stores `v` (brought to the range and the step) when it differs from what is stored.
  void Store(float v);
  void StepChoice(int by);
  // Removes the stored value (WindowSize rows keep the player's window).
  void Restore();
  // Shows the stored value without storing anything.
  void Refresh();
  std::string ValueText() const;

  void Awake() override;

 private:
  double Quantize(double v) const;
  bool refreshing_ = false;
};

}  // namespace game

/*
 * Moves one setting between the store and its widgets. Input from the slider reaches Store and
 * input from the stepper reaches StepChoice; the new value is written to the settings store, or to
 * DisplaySettings for a window size, and Refresh then reads it back into slider and text. Quantize
 * is applied both when a slider value is written and when it is shown, so a stored value out of
 * range is displayed inside the range without being changed. `refreshing_` keeps such display
 * updates from being stored.
 */
#include "game/shell/setting_row.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/app/display_settings.h"
#include "engine/app/screen.h"
#include "engine/prefs/player_prefs.h"

namespace game {
using namespace engine;

namespace {

std::string Printf(const char* format, double v) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, v);
  return buffer;
}

// The windowed size the player has, or else the one the game asked for, which the window
// takes until the player picks one.
std::optional<WindowSize> CurrentWindowSize() {
  if (auto size = DisplaySettings::windowSize()) return size;
  if (Screen::requestedWidth() > 0 && Screen::requestedHeight() > 0)
    return WindowSize{Screen::requestedWidth(), Screen::requestedHeight()};
  return std::nullopt;
}

}  // namespace

void SettingRow::Reflect(TypeBuilder<SettingRow>& t) {
  t.base<Behaviour>()
      .field("key", &SettingRow::key)
      .field("kind", &SettingRow::kind)
      .field("minValue", &SettingRow::minValue)
      .field("maxValue", &SettingRow::maxValue)
      .field("step", &SettingRow::step)
      .field("defaultValue", &SettingRow::defaultValue)
      .field("format", &SettingRow::format)
      .field("values", &SettingRow::values)
      .field("labels", &SettingRow::labels)
      .field("slider", &SettingRow::slider)
      .field("stepper", &SettingRow::stepper)
      .field("valueText", &SettingRow::valueText)
      .method("Restore", &SettingRow::Restore)
      .method("Refresh", &SettingRow::Refresh);
}

void SettingRow::Awake() {
  if (Slider* s = slider.get()) {
    s->minValue = minValue;
    s->maxValue = maxValue;
    s->wholeNumbers = false;
    s->keyboardStep = step;
    // The limits are set before the listener is added, so adjusting them cannot store a value. The
    // listeners hold a Ref and test it, so they do nothing once it no longer points to a row.
    Ref<SettingRow> self(this);
    s->onValueChanged.AddListener([self] {
      if (self && !self->refreshing_ && self->slider) self->Store(self->slider->value());
    });
  }
  if (Stepper* s = stepper.get()) {
    Ref<SettingRow> self(this);
    s->onPrevious.AddListener([self] {
      if (self) self->StepChoice(-1);
    });
    s->onNext.AddListener([self] {
      if (self) self->StepChoice(1);
    });
  }
  Refresh();
}

float SettingRow::StoredValue() const {
  if (kind == SettingKind::WindowSize) {
    auto size = CurrentWindowSize();
    return size ? static_cast<float>(size->width) : 0.0f;
  }
  return static_cast<float>(PlayerPrefs::Settings().GetNumber(key, defaultValue));
}

int SettingRow::ChoiceIndex() const {
  if (kind == SettingKind::WindowSize) {
    auto size = CurrentWindowSize();
    if (!size) return -1;
    for (size_t i = 0; i + 1 < values.size(); i += 2)
      if (static_cast<int>(values[i]) == size->width && static_cast<int>(values[i + 1]) == size->height)
        return static_cast<int>(i / 2);
    return -1;
  }
  const float v = StoredValue();
  int best = -1;
  // Ties keep the earlier entry because the comparison is strict: with values 30, 60, 120 and 90
  // stored, both 60 and 120 are 30 away and index 1 wins.
  for (size_t i = 0; i < values.size(); ++i)
    if (best < 0 || std::fabs(values[i] - v) < std::fabs(values[best] - v)) best = static_cast<int>(i);
  return best;
}

// Steps count from the lower limit, and swapped limits are accepted. With range 0 to 1 and step
// 0.05, 0.47 is 9.4 steps, rounds to 9 and gives 0.45. The second clamp is for a step that does
// not divide the range: step 0.6 turns 1 into 1.2, which is brought back to 1.
double SettingRow::Quantize(double v) const {
  if (std::isnan(v)) v = defaultValue;
  const double lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue), by = step;
  v = std::clamp(v, lo, hi);
  if (by > 0) v = std::clamp(lo + std::round((v - lo) / by) * by, lo, hi);
  return std::round(v * 1e4) / 1e4;  // 0.45 is stored as 0.45, not 0.44999998807907104
}

void SettingRow::Store(float v) {
  if (kind != SettingKind::Slider) return;
  const double value = Quantize(v);
  SettingsStore& settings = PlayerPrefs::Settings();
  // NaN stands for "no number stored", so picking the default value for the first time is still
  // written.
  const double before = settings.GetNumber(key, std::nan(""));
  if (!std::isnan(before) && before == value) {
    Refresh();  // the slider may stand between two steps: show it on the step
    return;
  }
  settings.SetNumber(key, value);
  Refresh();
}

void SettingRow::StepChoice(int by) {
  if (kind == SettingKind::Slider) {
    // The write goes through the slider's change listener added in Awake, not from here. A `step`
    // of 0 moves by 0.1.
    if (Slider* s = slider.get()) s->SetValue(s->value() + static_cast<float>(by) * (step > 0 ? step : 0.1f));
    return;
  }
  if (kind == SettingKind::WindowSize) {
    const int count = static_cast<int>(values.size() / 2);
    if (count == 0) return;
    int at = ChoiceIndex();
    if (at < 0) {
      // Not one of the list: go to the first size past the player's own width.
      auto size = CurrentWindowSize();
      at = by > 0 ? 0 : count - 1;
      // Relies on ascending widths. With 1280, 1920, 2560 and a player's width of 1600, i stops at
      // 1: up picks 1920, down picks 1280. Past the largest, up wraps to the first and down takes
      // the last.
      if (size)
        for (int i = 0; i < count; ++i)
          if (values[2 * i] > static_cast<float>(size->width)) {
            at = by > 0 ? i : std::max(i - 1, 0);
            break;
          }
    } else {
      // `%` keeps the sign of its left side, hence the added count: one back from index 0 of 3
      // gives -1, then 2.
      at = ((at + by) % count + count) % count;
    }
    DisplaySettings::SetWindowSize(static_cast<int>(values[2 * at]), static_cast<int>(values[2 * at + 1]));
    Refresh();
    return;
  }
  const int count = static_cast<int>(values.size());
  if (count == 0) return;
  const int at = ChoiceIndex();
  const int next = ((at + by) % count + count) % count;
  SettingsStore& settings = PlayerPrefs::Settings();
  settings.SetNumber(key, std::round(static_cast<double>(values[next]) * 1e4) / 1e4);
  Refresh();
}

void SettingRow::Restore() {
  if (kind == SettingKind::WindowSize) return;
  PlayerPrefs::Settings().Remove(key);
  Refresh();
}

std::string SettingRow::ValueText() const {
  if (kind == SettingKind::Slider) {
    const double v = Quantize(StoredValue());
    if (format == "percent") return Printf("%.0f%%", std::round(v * 100.0));
    if (format == "times") return Printf("%.2fx", v);
    if (format == "metres") return Printf("%.0f m", v);
    return Printf("%g", v);
  }
  const int at = ChoiceIndex();
  if (at >= 0 && static_cast<size_t>(at) < labels.size()) return labels[at];
  if (kind == SettingKind::WindowSize) {
    auto size = CurrentWindowSize();
    return size ? std::to_string(size->width) + " x " + std::to_string(size->height) : "-";
  }
  return "-";
}

void SettingRow::Refresh() {
  refreshing_ = true;
  if (Slider* s = slider.get()) s->SetValueWithoutNotify(static_cast<float>(Quantize(StoredValue())));
  refreshing_ = false;
  if (Text* t = valueText.get()) t->text = ValueText();
}

}  // namespace game

#pragma once
// The input part of the desktop player's settings: sensitivities, invert Y, hold or toggle for
// sprint and crouch, and the bindings under "bind.<context>.<name>". Written for the settings
// store of the desktop player (GetNumber, GetText, SetText, Remove, Has).
#include <string>

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/input/input_bindings.h"
#include "engine/input/named_input.h"

namespace engine {

inline constexpr const char* kMouseSensitivityKey = "input.mouseSensitivity";
inline constexpr const char* kStickSensitivityKey = "input.stickSensitivity";
inline constexpr const char* kInvertYKey = "input.invertY";
inline constexpr const char* kSprintModeKey = "input.sprintMode";  // 0 hold, 1 toggle
inline constexpr const char* kCrouchModeKey = "input.crouchMode";

template <class Store>
InputOptions ReadInputOptions(const Store& store) {
  auto positive = [&](const char* key) {
    double v = store.GetNumber(key, 1.0);
    return v > 0 && v < 1e6 ? static_cast<float>(v) : 1.0f;  // nonsense reads as the default
  };
  InputOptions o;
  o.mouseSensitivity = positive(kMouseSensitivityKey);
  o.stickSensitivity = positive(kStickSensitivityKey);
  o.invertY = store.GetNumber(kInvertYKey, 0.0) == 1.0;
  o.sprintToggle = store.GetNumber(kSprintModeKey, 0.0) == 1.0;
  o.crouchToggle = store.GetNumber(kCrouchModeKey, 0.0) == 1.0;
  return o;
}

// Takes every stored binding. One that cannot be read is logged and left in the store (the
// shipped binding stays in force), so nothing the player saved is lost.
template <class Store>
void LoadBindings(const Store& store, InputBindings& bindings) {
  bindings.RestoreDefaults();
  for (const auto& name : bindings.Names()) {
    std::string key = bindings.StorageKey(name);
    if (!store.Has(key)) continue;
    try {
      bindings.SetText(name, store.GetText(key, ""));
    } catch (const DataError& e) {
      LogError("Input: setting '" + key + "': " + e.what() + " (the shipped binding stays)");
    }
  }
}

// Stores one binding: removed from the store when it is the shipped one.
template <class Store>
void SaveBinding(Store& store, const InputBindings& bindings, const std::string& name) {
  std::string key = bindings.StorageKey(name);
  if (bindings.IsDefault(name)) {
    if (store.Has(key)) store.Remove(key);
  } else {
    store.SetText(key, bindings.Text(name));
  }
}

template <class Store>
void SaveBindings(Store& store, const InputBindings& bindings) {
  for (const auto& name : bindings.Names()) SaveBinding(store, bindings, name);
}

}  // namespace engine

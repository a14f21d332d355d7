/*
 * Translates pad buttons and axes to and from their text names. Both directions use the same two
 * tables, indexed by enum value, so a name and its enum constant cannot disagree between them.
 */
#include "engine/input/gamepad.h"

#include <array>

namespace engine {
namespace {

// The order must match GamepadButton, since the position in the table is the enum value.
constexpr std::array<const char*, kGamepadButtonCount> kButtonNames = {
    "PadA", "PadB", "PadX", "PadY", "PadBack", "PadGuide", "PadStart", "PadLS", "PadRS",
    "PadLB", "PadRB", "PadUp", "PadDown", "PadLeft", "PadRight"};
constexpr std::array<const char*, kGamepadAxisCount> kAxisNames = {
    "PadLeftX", "PadLeftY", "PadRightX", "PadRightY", "PadLT", "PadRT"};

}  // namespace

// The match is exact, including case; an unknown name gives nullopt.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  for (int i = 0; i < kGamepadButtonCount; ++i)
    if (name == kButtonNames[i]) return static_cast<GamepadButton>(i);
  return std::nullopt;
}

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
  for (int i = 0; i < kGamepadAxisCount; ++i)
    if (name == kAxisNames[i]) return static_cast<GamepadAxis>(i);
  return std::nullopt;
}

std::string_view GamepadButtonName(GamepadButton button) {
  int i = static_cast<int>(button);
  // Count and out-of-range values give "None", which GamepadButtonFromName does not accept.
  return i >= 0 && i < kGamepadButtonCount ? kButtonNames[i] : "None";
}

std::string_view GamepadAxisName(GamepadAxis axis) {
  int i = static_cast<int>(axis);
  return i >= 0 && i < kGamepadAxisCount ? kAxisNames[i] : "None";
}

}  // namespace engine

#pragma once
// Game controller buttons and axes, in the layout of a standard pad (SDL game controller).
#include <optional>
#include <string_view>

namespace engine {

enum class GamepadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DPadUp, DPadDown, DPadLeft, DPadRight,
  Count
};
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);
inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

// Names used in the mapping and in scripts: "PadA", "PadB", "PadX", "PadY", "PadBack",
// "PadGuide", "PadStart", "PadLS", "PadRS", "PadLB", "PadRB", "PadUp", "PadDown", "PadLeft",
// "PadRight"; axes "PadLeftX", "PadLeftY", "PadRightX", "PadRightY", "PadLT", "PadRT".
// Stick Y axes are positive downwards, as the device reports them; triggers run 0..1.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);
std::string_view GamepadButtonName(GamepadButton button);
std::string_view GamepadAxisName(GamepadAxis axis);

}  // namespace engine

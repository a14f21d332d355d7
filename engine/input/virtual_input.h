#pragma once
// VirtualInput: the on-screen input layer. On-screen joysticks and buttons set its buttons
// and axes by name ("Jump", "Sprint", "Fire1", "Fire2", "Fire3", "VehicleInteraction",
// "HorizontalJoystick", "VerticalJoystick", "Horizontal", "Vertical", "UpDown",
// "Mouse ScrollWheel", or any other name); game code reads them back.
//
// Each name is also fed by the desktop mapping: a virtual button is held while the on-screen
// control holds it or the desktop button of the same name is held, and a virtual axis reads
// the larger of the on-screen value and the desktop axis. "HorizontalJoystick" and
// "VerticalJoystick" read the desktop "Horizontal" and "Vertical" (the "virtual" table of
// content/input.json), so the hero can be driven from the keyboard or a pad in touch mode.
//
// Changes take effect at the start of the next frame, like device input: a down or up edge
// reads true for exactly that one frame. A press and release within one frame show as a
// press in the next frame and a release in the frame after.
#include <string_view>

namespace engine {

class VirtualInput {
 public:
  static void SetButtonDown(std::string_view name);
  static void SetButtonUp(std::string_view name);
  static void SetAxis(std::string_view name, float value);
  static void SetAxisPositive(std::string_view name) { SetAxis(name, 1); }
  static void SetAxisNegative(std::string_view name) { SetAxis(name, -1); }
  static void SetAxisZero(std::string_view name) { SetAxis(name, 0); }

  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static float GetAxis(std::string_view name);     // desktop part smoothed like Input::GetAxis
  static float GetAxisRaw(std::string_view name);  // desktop part raw
};

}  // namespace engine

#pragma once
// Input: what game code reads of the keyboard, mouse, game pads and fingers, and the named
// axes and buttons of the desktop mapping (content/input.json, table in docs/controls.md).
//
//   float h = Input::GetAxis("Horizontal");      // keys smoothed, sticks as they are
//   if (Input::GetButtonDown("Jump")) ...        // true in exactly one frame per press
//   if (Input::GetKey(KeyCode::C)) ...
//
// Everything reads the state committed at the start of the current frame, through the input
// system of the current world; without a world every value is 0 / false. Named axes and
// buttons read as play sees them: released / 0 while a menu holds the play
// (InputSystem::SetPlayHeld).
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/gamepad.h"
#include "engine/input/key_code.h"
#include "engine/input/pointer.h"

namespace engine {

class Input {
 public:
  // A named axis, usually -1..1 ("Mouse X"/"Mouse Y" and "Mouse ScrollWheel" are per frame
  // and may exceed it). Keys move it towards their target at the axis's sensitivity and back
  // at its gravity (units per second); the largest of keys, sticks and mouse wins.
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);  // keys as -1, 0 or 1, no smoothing
  static bool GetButton(std::string_view name);      // held this frame
  static bool GetButtonDown(std::string_view name);  // went down at the start of this frame
  static bool GetButtonUp(std::string_view name);    // went up at the start of this frame

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();      // a key or mouse button held
  static bool anyKeyDown();  // one went down this frame

  // 0 left, 1 right, 2 middle, 3 back, 4 forward.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();     // pixels, top-left origin
  static Vec2 mouseScrollDelta();  // wheel notches this frame, y positive away from the player

  static int gamepadCount();
  static bool GetGamepadButton(GamepadButton button);  // held on any pad
  static float GetGamepadAxis(GamepadAxis axis);       // -1..1, triggers 0..1, no dead zone

  static std::vector<Pointer> touches();   // fingers, in the order they touched
  static int touchCount();
  static std::vector<Pointer> pointers();  // the mouse while a button is held, then fingers

  // Mouse look: asks the window layer to capture the cursor (relative mouse mode).
  static void SetCursorLocked(bool locked);
  // While `test` answers yes, a click into the view with the cursor free captures the cursor
  // and fires nothing (see InputSystem::SetClickCaptureTest); an empty test: clicks never do.
  static void SetClickCaptureTest(std::function<bool()> test);
  // Whether a held mouse button went down on an on-screen control (see InputSystem).
  static bool mouseButtonOnControl(int button);
  static bool cursorLocked();
};

}  // namespace engine

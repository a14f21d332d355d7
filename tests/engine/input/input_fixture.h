#pragma once
// A test world with its input system and a small mapping of its own, so the tests of the
// mechanics do not depend on the shipped content/input.json.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_map.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "engine/testing/test_world.h"

namespace engine::testing {

inline constexpr const char* kTestMap = R"({
  "axes": {
    "Horizontal": {"negative": ["A"], "positive": ["D"], "analog": ["PadLeftX"],
                   "gravity": 2, "sensitivity": 4, "snap": true, "deadZone": 0.2},
    "Vertical": {"negative": ["S"], "positive": ["W"], "analog": ["-PadLeftY"], "deadZone": 0.2},
    "Mouse X": {"analog": [{"control": "MouseX", "scale": 0.1}]},
    "Mouse ScrollWheel": {"analog": [{"control": "MouseWheel", "scale": 0.1}]}
  },
  "buttons": {
    "Jump": ["Space", "PadA"],
    "Fire1": ["Mouse0", "PadRT"],
    "Sprint": ["LeftShift"]
  },
  "virtual": {"HorizontalJoystick": "Horizontal", "VerticalJoystick": "Vertical"}
})";

// SDL events as the window layer hands them over.
inline SDL_Event Key(SDL_Scancode code, bool down, int repeat = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = static_cast<Uint8>(repeat);
  return e;
}

inline SDL_Event PadAxis(int pad, SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

inline SDL_Event PadButton(int pad, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

class InputTest : public ::testing::Test {
 protected:
  InputTest() { input.SetMap(InputMap::Parse(kTestMap, "test-map.json")); }
  void Step(int frames = 1) { tw.Step(frames); }

  TestWorld tw{0.05f};  // 20 frames per second
  InputSystem& input = InputSystem::Of(tw.world());
};

}  // namespace engine::testing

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

class InputTest : public ::testing::Test {
 protected:
  InputTest() { input.SetMap(InputMap::Parse(kTestMap, "test-map.json")); }
  void Step(int frames = 1) { tw.Step(frames); }

  TestWorld tw{0.05f};  // 20 frames per second
  InputSystem& input = InputSystem::Of(tw.world());
};

}  // namespace engine::testing

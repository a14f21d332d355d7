// The kit's driving-input singleton: found from the scene, read from data.
#include <gtest/gtest.h>

#include "engine/testing/test_world.h"
#include "kit/game_control.h"
#include "kit/player_camera.h"

namespace kit {
namespace {

TEST(GameControl, ManagerFindsTheSceneOneAndForgetsItWhenDestroyed) {
  engine::testing::TestWorld tw;
  RegisterKitTypes();
  EXPECT_FALSE(GameControl::manager);
  // The mode is given by name here and has to arrive as the matching enum value.
  tw.Load(R"({"objects": [{"name": "Controls", "components": [{"type": "GameControl", "fields": {"controlMode": "simple"}}]}]})");
  ASSERT_TRUE(GameControl::manager);
  EXPECT_EQ(GameControl::manager->controlMode, ControlMode::simple);
  engine::Destroy(GameControl::manager->gameObject());
  // `manager` is read only after a full step, so the test does not pin down when within the frame
  // it is cleared.
  tw.Step();
  EXPECT_FALSE(GameControl::manager);
}

TEST(GameControl, DefaultsToTouchAndRefusesUnknownModes) {
  engine::testing::TestWorld tw;
  RegisterKitTypes();
  auto* go = tw.Create("Controls");
  EXPECT_EQ(go->AddComponent<GameControl>()->controlMode, ControlMode::touch);
  try {
    tw.Load(R"({"objects": [{"name": "C", "components": [{"type": "GameControl", "fields": {"controlMode": 3}}]}]})");
    // Reached only when Load returns without throwing.
    ADD_FAILURE() << "mode 3 accepted";
  } catch (const std::exception& e) {
    // Checking the message keeps an unrelated exception, such as a JSON syntax error, from passing
    // as the refusal.
    EXPECT_NE(std::string(e.what()).find("3 is not one of"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace kit

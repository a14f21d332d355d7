// The devices' commit as a listener sees it: what a recorder of a session is handed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_fixture.h"

namespace engine::testing {
namespace {

class DeviceCommitTest : public InputTest {
 protected:
  DeviceCommitTest() {
    input.devices().SetCommitListener([this](const DeviceEvent& e) {
      if (e.type == DeviceEvent::Type::Key)
        seen.push_back(std::to_string(tw.world().time().frameCount) + (e.down ? " down " : " up ") +
                       std::string(KeyCodeName(static_cast<KeyCode>(e.code))));
      if (e.type == DeviceEvent::Type::PadButton && e.down) padDowns.push_back(e.code);
    });
  }
  std::vector<std::string> seen;
  std::vector<int> padDowns;
};

TEST_F(DeviceCommitTest, HearsEachEventInTheFrameItTakesEffect) {
  Step();
  const long first = tw.world().time().frameCount + 1;
  // A tap within one frame is spread over two frames; the listener hears it that way too.
  input.QueueKey(KeyCode::Space, true);
  input.QueueKey(KeyCode::Space, false);
  input.QueueKey(KeyCode::W, true);
  Step();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  Step();
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  EXPECT_EQ(seen, (std::vector<std::string>{std::to_string(first) + " down Space", std::to_string(first) + " down W",
                                            std::to_string(first + 1) + " up Space"}));
}

TEST_F(DeviceCommitTest, APadButtonGoesDownForOneFrame) {
  input.HandleEvent(PadButton(3, SDL_CONTROLLER_BUTTON_Y, true));
  Step();
  EXPECT_TRUE(input.devices().GetGamepadButtonDown(GamepadButton::Y));
  EXPECT_TRUE(input.GetGamepadButton(GamepadButton::Y));
  Step();
  EXPECT_FALSE(input.devices().GetGamepadButtonDown(GamepadButton::Y));
  EXPECT_TRUE(input.GetGamepadButton(GamepadButton::Y));
  EXPECT_EQ(padDowns, std::vector<int>{static_cast<int>(GamepadButton::Y)});
}

}  // namespace
}  // namespace engine::testing

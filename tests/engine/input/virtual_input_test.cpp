// The on-screen layer: fed by the on-screen controls and by the desktop mapping.
#include "input_fixture.h"

namespace engine::testing {
namespace {

// A call to SetButtonDown or SetButtonUp is only seen after the following Step. The down and up
// edges last one frame each, while GetButton stays true from the press frame until the release
// frame.
TEST_F(InputTest, OnScreenPressShowsInTheNextFrameForOneFrame) {
  Step();
  VirtualInput::SetButtonDown("Jump");
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));  // not before the next frame
  Step();
  EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
  EXPECT_TRUE(VirtualInput::GetButton("Jump"));
  Step();
  // No new call was made before this frame, so the edge drops while the held state stays.
  EXPECT_FALSE(VirtualInput::GetButtonDown("Jump"));
  EXPECT_TRUE(VirtualInput::GetButton("Jump"));
  VirtualInput::SetButtonUp("Jump");
  Step();
  EXPECT_TRUE(VirtualInput::GetButtonUp("Jump"));
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));
  Step();
  EXPECT_FALSE(VirtualInput::GetButtonUp("Jump"));
  EXPECT_FALSE(Input::GetButton("Jump"));  // the desktop button never heard of it
}

// Both calls arrive before a single Step. The press is shown first and the release waits for the
// next frame, so a very quick tap still gives readers both edges.
TEST_F(InputTest, OnScreenTapWithinOneFrameSpansTwoFrames) {
  VirtualInput::SetButtonDown("Fire2");
  VirtualInput::SetButtonUp("Fire2");
  Step();
  EXPECT_TRUE(VirtualInput::GetButtonDown("Fire2"));
  Step();
  EXPECT_TRUE(VirtualInput::GetButtonUp("Fire2"));
  EXPECT_FALSE(VirtualInput::GetButton("Fire2"));
}

TEST_F(InputTest, DesktopButtonFeedsTheSameNamedVirtualButton) {
  // No VirtualInput setter is called here: the key alone must drive "Sprint" through the desktop
  // mapping.
  input.QueueKey(KeyCode::LeftShift, true);
  Step();
  EXPECT_TRUE(VirtualInput::GetButtonDown("Sprint"));
  EXPECT_TRUE(VirtualInput::GetButton("Sprint"));
  Step();
  EXPECT_FALSE(VirtualInput::GetButtonDown("Sprint"));
  input.QueueKey(KeyCode::LeftShift, false);
  Step();
  EXPECT_TRUE(VirtualInput::GetButtonUp("Sprint"));
}

// The button counts as held while either source holds it, and the edges follow that combined
// state. A second source joining makes no new down edge, and the first one leaving makes no up
// edge.
TEST_F(InputTest, OnScreenAndDesktopTogetherMakeOnePress) {
  VirtualInput::SetButtonDown("Jump");
  Step();
  ASSERT_TRUE(VirtualInput::GetButtonDown("Jump"));
  input.QueueKey(KeyCode::Space, true);
  Step();
  EXPECT_FALSE(VirtualInput::GetButtonDown("Jump"));  // already held on screen
  VirtualInput::SetButtonUp("Jump");
  Step();
  EXPECT_TRUE(VirtualInput::GetButton("Jump"));  // the key still holds it
  EXPECT_FALSE(VirtualInput::GetButtonUp("Jump"));
  input.QueueKey(KeyCode::Space, false);
  Step();
  EXPECT_TRUE(VirtualInput::GetButtonUp("Jump"));
}

TEST_F(InputTest, JoystickAxesHearTheKeyboard) {
  input.QueueKey(KeyCode::W, true);
  input.QueueKey(KeyCode::A, true);
  // Both keys stay down for ten frames before the axes are compared with their full values.
  Step(10);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("VerticalJoystick"), 1.0f);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("HorizontalJoystick"), -1.0f);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 1.0f);  // same name feeds too
}

TEST_F(InputTest, VirtualAxisTakesTheLargerOfScreenAndDesktop) {
  struct Case {
    float screen;
    float stick;  // pad left X, -1..1
    float expected;
  };
  // Dead zone 0.2: a stick at 0.6 reads (0.6 - 0.2) / 0.8 = 0.5.
  const Case cases[] = {{0.3f, 0.0f, 0.3f}, {0.3f, 0.6f, 0.5f}, {-0.8f, 0.6f, -0.8f}, {0.0f, 0.1f, 0.0f}};
  for (const auto& c : cases) {
    // Each case sets both sources again, because the fixture is shared and earlier values would
    // otherwise carry over.
    VirtualInput::SetAxis("HorizontalJoystick", c.screen);
    // The cast drops the fraction, so 0.6 becomes 19660 and reads very slightly under 0.5, hence
    // the tolerance below.
    input.HandleEvent(PadAxis(0, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(c.stick * 32767)));
    Step();
    EXPECT_NEAR(VirtualInput::GetAxis("HorizontalJoystick"), c.expected, 1e-3f)
        << "screen " << c.screen << " stick " << c.stick;
  }
}

TEST_F(InputTest, AxisHelpersAndUnknownNames) {
  VirtualInput::SetAxisPositive("UpDown");
  Step();
  EXPECT_EQ(VirtualInput::GetAxis("UpDown"), 1.0f);  // no desktop UpDown in this mapping: screen only
  VirtualInput::SetAxisNegative("UpDown");
  Step();
  EXPECT_EQ(VirtualInput::GetAxis("UpDown"), -1.0f);
  VirtualInput::SetAxisZero("UpDown");
  Step();
  EXPECT_EQ(VirtualInput::GetAxis("UpDown"), 0.0f);
  // A name that was never set reads as not held.
  EXPECT_FALSE(VirtualInput::GetButton("NeverUsed"));
}

TEST_F(InputTest, ScrollWheelReachesTheVirtualAxisForOneFrame) {
  input.QueueWheel(Vec2(0, 1));
  Step();
  EXPECT_NEAR(VirtualInput::GetAxis("Mouse ScrollWheel"), 0.1f, 1e-6f);
  // The wheel gives a movement and not a position, so a frame without a wheel event reads zero.
  Step();
  EXPECT_EQ(VirtualInput::GetAxis("Mouse ScrollWheel"), 0.0f);
}

}  // namespace
}  // namespace engine::testing

// Named axes and buttons: key smoothing, raw values, and edges that last exactly one frame.
#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "input_fixture.h"

namespace engine::testing {
namespace {

// The raw value jumps to 1 with the key while the smoothed one climbs: 4 × 0.05 = 0.2 a frame,
// reaching 1 in the fifth frame and staying there in the sixth.
TEST_F(InputTest, KeyAxisRisesAtSensitivityAndFallsAtGravity) {
  input.QueueKey(KeyCode::D, true);
  std::vector<float> rising;
  for (int i = 0; i < 6; ++i) {
    Step();
    rising.push_back(Input::GetAxis("Horizontal"));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  }
  // 4 units per second over 0.05 s frames: 0.2 a frame, capped at 1.
  EXPECT_THAT(rising, ::testing::Pointwise(::testing::FloatNear(1e-5f), std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1, 1}));

  input.QueueKey(KeyCode::D, false);
  Step();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.9f, 1e-5f);  // gravity 2: 0.1 a frame
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  // Nine more frames make ten in all since the release: 1 - 10 × 0.1 = 0.
  Step(9);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-5f);
}

// Three frames bring the axis to 0.6. Snap first resets it to 0 and the new key then moves it one
// frame's 0.2, giving -0.2. Without snap it would only have come down to 0.4.
TEST_F(InputTest, SnapDropsToZeroWhenTheOppositeKeyIsPressed) {
  input.QueueKey(KeyCode::D, true);
  Step(3);
  ASSERT_NEAR(Input::GetAxis("Horizontal"), 0.6f, 1e-5f);
  input.QueueKey(KeyCode::D, false);
  input.QueueKey(KeyCode::A, true);
  Step();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.2f, 1e-5f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
}

// Opposite keys add up to a target of 0, so the smoothed value never leaves 0 either.
TEST_F(InputTest, BothKeysCancelOut) {
  input.QueueKey(KeyCode::A, true);
  input.QueueKey(KeyCode::D, true);
  Step(3);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, StickWinsOverSmoothedKeysWhenLarger) {
  input.QueueKey(KeyCode::D, true);
  // Full deflection to the left, which reads as -1. The same input gives opposite signs below,
  // because GetAxis compares the stick with the smoothed key value and GetAxisRaw with the full 1.
  input.HandleEvent(PadAxis(0, SDL_CONTROLLER_AXIS_LEFTX, -32767));
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);  // keys are only at 0.2 yet
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);  // equal magnitude: keys come first
}

TEST_F(InputTest, ButtonEdgesLastExactlyOneFrame) {
  struct Frame {
    bool held, down, up;
  };
  std::vector<Frame> seen;
  input.QueueKey(KeyCode::Space, true);
  for (int i = 0; i < 6; ++i) {
    // Queued before the Step of turn 3, so turns 0 to 2 read held and turn 3 shows the release.
    if (i == 3) input.QueueKey(KeyCode::Space, false);
    Step();
    seen.push_back({Input::GetButton("Jump"), Input::GetButtonDown("Jump"), Input::GetButtonUp("Jump")});
  }
  // Columns are held, down, up. The up edge comes in the first frame that no longer reads held.
  const bool expected[6][3] = {{1, 1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(seen[i].held, expected[i][0]) << "frame " << i;
    EXPECT_EQ(seen[i].down, expected[i][1]) << "frame " << i;
    EXPECT_EQ(seen[i].up, expected[i][2]) << "frame " << i;
  }
}

// Both events arrive before a single Step. The release is put off to the next frame; applied at
// once, the tap would leave the button up and play would miss it.
TEST_F(InputTest, TapWithinOneFrameIsSeenAsPressThenRelease) {
  input.QueueKey(KeyCode::Space, true);
  input.QueueKey(KeyCode::Space, false);
  Step();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetButton("Jump"));
  Step();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetButton("Jump"));
  Step();
  EXPECT_FALSE(Input::GetButtonUp("Jump"));
}

// A button is held while at least one of its controls is. Edges belong to the button as a whole,
// so neither pad A joining Space nor Space leaving pad A makes one.
TEST_F(InputTest, SecondControlOfAHeldButtonMakesNoNewEdge) {
  input.QueueKey(KeyCode::Space, true);
  Step();
  input.QueueMouseButton(0, true);  // Fire1, not Jump: Jump stays without a new edge
  input.HandleEvent(PadButton(0, SDL_CONTROLLER_BUTTON_A, true));
  Step();
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  input.QueueKey(KeyCode::Space, false);
  Step();
  EXPECT_TRUE(Input::GetButton("Jump"));  // the pad still holds it
  EXPECT_FALSE(Input::GetButtonUp("Jump"));
}

// Queued events wait for the next Step, so code that reads a control twice in one frame gets the
// same answer.
TEST_F(InputTest, ReadingsDoNotChangeWithinAFrame) {
  Step();
  input.QueueKey(KeyCode::Space, true);  // arrives mid-frame (between frames here)
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  Step();
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
}

// The override skips key smoothing, so both readings are 0.5 in the first frame, and setting 0
// takes it away at once.
TEST_F(InputTest, AxisOverrideActsLikeAStick) {
  input.SetAxisOverride("Vertical", 0.5f);
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.5f);
  input.SetAxisOverride("Vertical", 0);
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, UnknownNamesReadZeroAndAreLoggedOnce) {
  // Messages logged earlier would upset the counts below.
  LogSink::Clear();
  Step();
  EXPECT_FALSE(Input::GetButton("Jmup"));
  EXPECT_FALSE(Input::GetButtonDown("Jmup"));
  EXPECT_EQ(Input::GetAxis("Horizonal"), 0.0f);
  // Two different calls asked for this name, yet it is logged once, so a misspelt name polled in
  // each frame does not flood the log.
  EXPECT_EQ(LogSink::Count("Input: no button named 'Jmup' in input.json"), 1u);
  EXPECT_EQ(LogSink::Count("Input: no axis named 'Horizonal' in input.json"), 1u);
}

// The input object gives the menus' readings; the static Input and VirtualInput calls give play's.
// Holding play silences only the second group.
TEST_F(InputTest, PlayHeldByAMenuReadsNothingWhileTheMenusReadOn) {
  input.HandleEvent(PadButton(0, SDL_CONTROLLER_BUTTON_A, true));
  input.QueueKey(KeyCode::D, true);
  input.QueueWheel({0, 2});
  input.SetPlayHeld(true);
  Step();
  EXPECT_TRUE(input.GetButtonDown("Jump")) << "the menus still hear pad A";
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  EXPECT_FALSE(VirtualInput::GetButtonDown("Jump"));
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_EQ(VirtualInput::GetAxis("HorizontalJoystick"), 0.0f);
  EXPECT_EQ(VirtualInput::GetAxis("Mouse ScrollWheel"), 0.0f);

  // Resumed with pad A still down: no press until it is let go and pressed again.
  input.SetPlayHeld(false);
  // Axes come back at once, but a button already down stays hidden from play, so the press that
  // worked a menu does not also make the player jump.
  Step(2);
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f) << "axes read again at once";
  input.HandleEvent(PadButton(0, SDL_CONTROLLER_BUTTON_A, false));
  Step();
  EXPECT_FALSE(Input::GetButtonUp("Jump")) << "a press play never saw does not end in it";
  input.HandleEvent(PadButton(0, SDL_CONTROLLER_BUTTON_A, true));
  Step();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));

  // A button held when the hold begins goes up for play; an on-screen press made meanwhile
  // also waits to be let go.
  input.SetPlayHeld(true);
  input.VirtualButtonDown("Fire1");
  Step();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  EXPECT_FALSE(VirtualInput::GetButton("Fire1"));
  input.SetPlayHeld(false);
  Step();
  EXPECT_FALSE(VirtualInput::GetButton("Fire1"));
  input.VirtualButtonUp("Fire1");
  Step();
  input.VirtualButtonDown("Fire1");
  Step();
  EXPECT_TRUE(VirtualInput::GetButtonDown("Fire1"));
}

// With sprintToggle a press latches Sprint until the next one. The press here comes and goes while
// play is held, so neither reading may find it latched afterwards, and the next real press must
// switch it on.
TEST_F(InputTest, AToggleDoesNotLatchWhilePlayIsHeld) {
  input.SetOptions({.sprintToggle = true});
  input.SetPlayHeld(true);
  input.QueueKey(KeyCode::LeftShift, true);
  Step();
  input.QueueKey(KeyCode::LeftShift, false);
  input.SetPlayHeld(false);
  Step(2);
  EXPECT_FALSE(Input::GetButton("Sprint"));
  EXPECT_FALSE(input.GetButton("Sprint"));
  input.QueueKey(KeyCode::LeftShift, true);
  Step();
  EXPECT_TRUE(Input::GetButtonDown("Sprint"));
}

// Uses plain TEST, not the fixture, so that no world exists. The static calls must then answer
// zero, false or an empty list instead of reaching for one; the ASSERT makes sure an earlier test
// left none behind.
TEST(InputWithoutWorld, ReadsNothing) {
  ASSERT_EQ(World::CurrentOrNull(), nullptr);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));
  EXPECT_TRUE(Input::pointers().empty());
}

}  // namespace
}  // namespace engine::testing

// Raw SDL events, synthesised without a window: keyboard, mouse, game pads and fingers.
#include "input_fixture.h"

namespace engine::testing {
namespace {

// SDL marks mouse events it makes from touches with SDL_TOUCH_MOUSEID in which; the default of 0
// stands for a real mouse.
SDL_Event MouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// Position and movement are separate fields of the event, and the tests read both, so a caller
// must keep dx and dy in step with the change in x and y.
SDL_Event MouseMotion(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// Finger coordinates are fractions of the window from 0 to 1, not pixels. The default touch device
// is an ordinary one; passing SDL_MOUSE_TOUCHID marks a finger made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// SDL gives which a device index when a pad is added and an instance id when it is removed; the
// test uses 0 for both.
SDL_Event PadDevice(Uint32 type, int which) {
  SDL_Event e{};
  e.type = type;
  e.cdevice.which = which;
  return e;
}

TEST_F(InputTest, KeyEventsByScancodeAndRepeatsIgnored) {
  input.HandleEvent(Key(SDL_SCANCODE_W, true));
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::anyKeyDown());
  // The key stays held but gets no second down edge; otherwise holding it would fire again and
  // again.
  input.HandleEvent(Key(SDL_SCANCODE_W, true, 1));  // auto-repeat
  Step();
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  input.HandleEvent(Key(SDL_SCANCODE_W, false));
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, FocusLossReleasesHeldKeys) {
  input.HandleEvent(Key(SDL_SCANCODE_D, true));
  input.HandleEvent(MouseButton(SDL_BUTTON_LEFT, true, 5, 5));
  Step();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No key-up or button-up event is sent here, so the focus event alone has to release what is
  // held. The releases still appear as normal up edges.
  input.HandleEvent(focus);
  Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::D));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
}

TEST_F(InputTest, FocusLossGivesTheCursorBackAtOnce) {
  input.SetCursorLocked(true);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No step follows: the cursor is freed while the event is handled, unlike key states, which
  // change with the next frame.
  input.HandleEvent(focus);
  EXPECT_FALSE(input.cursorLocked());  // before the next frame
}

TEST_F(InputTest, MouseMotionButtonsAndWheel) {
  input.HandleEvent(MouseMotion(100, 50, 10, 0));
  // Movement adds up over the frame, 10 + 30 = 40 pixels, while the position is simply the latest
  // one.
  input.HandleEvent(MouseMotion(130, 40, 30, -10));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  wheel.wheel.preciseY = 2;
  input.HandleEvent(wheel);
  Step();
  EXPECT_EQ(Input::mousePosition(), Vec2(130, 40));
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 4.0f, 1e-5f);  // 40 pixels × 0.1
  EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 2));
  EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);
  EXPECT_TRUE(Input::pointers().empty());  // no button held: the mouse is no pointer

  // A flipped wheel reports its values reversed, so the same 2 now reads as -2.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  input.HandleEvent(wheel);
  input.HandleEvent(MouseButton(SDL_BUTTON_RIGHT, true, 130, 40));
  Step();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // deltas are per frame
  EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, -2));
  // Button numbers follow the engine's order, left 0 and right 1, not SDL's own constants.
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetButton("Fire1"));  // right button is not Fire1
}

TEST_F(InputTest, MousePointerWhileAButtonIsHeld) {
  input.HandleEvent(MouseButton(SDL_BUTTON_LEFT, true, 10, 20));
  Step();
  auto p = Input::pointers();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].id, kMousePointer);
  EXPECT_EQ(p[0].phase, PointerPhase::Began);
  EXPECT_EQ(p[0].position, Vec2(10, 20));
  // With no new event, a held pointer turns from Began to Stationary.
  Step();
  EXPECT_EQ(Input::pointers()[0].phase, PointerPhase::Stationary);
  input.HandleEvent(MouseMotion(15, 18, 5, -2));
  Step();
  EXPECT_EQ(Input::pointers()[0].phase, PointerPhase::Moved);
  EXPECT_EQ(Input::pointers()[0].delta, Vec2(5, -2));
  input.HandleEvent(MouseButton(SDL_BUTTON_LEFT, false, 15, 18));
  Step();
  ASSERT_EQ(Input::pointers().size(), 1u);
  EXPECT_EQ(Input::pointers()[0].phase, PointerPhase::Ended);
  // The Ended pointer stays listed for one frame, so that code can react to the release, and is
  // gone in the next.
  Step();
  EXPECT_TRUE(Input::pointers().empty());
  EXPECT_TRUE(Input::touches().empty());
}

TEST_F(InputTest, MouseEventsMadeFromTouchesAreIgnored) {
  // One event is a mouse press made from a touch, the other a touch made from the mouse. Accepting
  // either would count a single physical press twice.
  input.HandleEvent(MouseButton(SDL_BUTTON_LEFT, true, 10, 20, SDL_TOUCH_MOUSEID));
  input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  Step();
  EXPECT_TRUE(Input::pointers().empty());
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, GamepadSticksDeadZoneButtonsAndTriggers) {
  input.HandleEvent(PadDevice(SDL_CONTROLLERDEVICEADDED, 0));
  // SDL reports stick up as negative y; the map's "-PadLeftY" flips it, so Vertical reads +1.
  input.HandleEvent(PadAxis(0, SDL_CONTROLLER_AXIS_LEFTY, -32767));  // stick pushed up
  input.HandleEvent(PadAxis(0, SDL_CONTROLLER_AXIS_LEFTX, 3000));    // inside the dead zone
  input.HandleEvent(PadAxis(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
  input.HandleEvent(PadButton(0, SDL_CONTROLLER_BUTTON_A, true));
  Step();
  EXPECT_EQ(Input::gamepadCount(), 1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  // 3000 / 32767 is about 0.09, below the dead zone of 0.2, so the named axis reads 0. The direct
  // pad reading skips the dead zone and shows the small value.
  EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::LeftX), 3000 / 32767.0f, 1e-5f);
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));  // trigger past half way

  // Unplugging sends no button-up and no centred stick, yet Jump must get its up edge and Vertical
  // must return to 0.
  input.HandleEvent(PadDevice(SDL_CONTROLLERDEVICEREMOVED, 0));
  Step();
  EXPECT_EQ(Input::gamepadCount(), 0);
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, FingerScaledToTheScreenWithPhases) {
  input.SetScreenSize(800, 400);
  input.HandleEvent(Finger(SDL_FINGERDOWN, 42, 0.25f, 0.5f));
  Step();
  auto t = Input::touches();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].id, 0);  // small ids, whatever the device's
  // 0.25 of 800 and 0.5 of 400 both give 200 pixels. The move to 0.5 below is then a delta of 0.25
  // × 800 = 200.
  EXPECT_EQ(t[0].position, Vec2(200, 200));
  EXPECT_EQ(t[0].phase, PointerPhase::Began);
  input.HandleEvent(Finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f));
  Step();
  EXPECT_EQ(Input::touches()[0].phase, PointerPhase::Moved);
  EXPECT_EQ(Input::touches()[0].delta, Vec2(200, 0));
  Step();
  EXPECT_EQ(Input::touches()[0].phase, PointerPhase::Stationary);
  input.HandleEvent(Finger(SDL_FINGERUP, 42, 0.5f, 0.5f));
  Step();
  EXPECT_EQ(Input::touches()[0].phase, PointerPhase::Ended);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TwoFingersAtOnceGiveTwoPointers) {
  input.SetScreenSize(960, 540);
  input.HandleEvent(Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.8f));  // joystick thumb
  input.HandleEvent(Finger(SDL_FINGERDOWN, 1002, 0.9f, 0.8f));  // button thumb
  input.HandleEvent(MouseButton(SDL_BUTTON_LEFT, true, 480, 270));
  Step();
  auto p = Input::pointers();
  ASSERT_EQ(p.size(), 3u);
  // The mouse is listed before the touches, though its event came last. The fingers get ids 0 and
  // 1 in the order they landed.
  EXPECT_EQ(p[0].id, kMousePointer);
  EXPECT_EQ(p[1].id, 0);
  EXPECT_EQ(p[2].id, 1);
  EXPECT_NEAR(p[1].position.x, 96, 1e-3f);
  EXPECT_NEAR(p[2].position.x, 864, 1e-3f);
  EXPECT_EQ(p[1].phase, PointerPhase::Began);
  EXPECT_EQ(p[2].phase, PointerPhase::Began);

  // The first finger lifts while the second moves; a new finger takes the free id 0 after.
  input.HandleEvent(Finger(SDL_FINGERUP, 1001, 0.1f, 0.8f));
  input.HandleEvent(Finger(SDL_FINGERMOTION, 1002, 0.8f, 0.8f));
  Step();
  auto t = Input::touches();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].phase, PointerPhase::Ended);
  EXPECT_EQ(t[1].phase, PointerPhase::Moved);
  // The first finger's Ended frame has passed, so its id can be used again.
  input.HandleEvent(Finger(SDL_FINGERDOWN, 1003, 0.2f, 0.2f));
  Step();
  t = Input::touches();
  ASSERT_EQ(t.size(), 2u);
  // The remaining finger keeps id 1 and its place ahead of the newcomer, so position in the list
  // does not equal the id. Code that follows a finger has to compare ids.
  EXPECT_EQ(t[0].id, 1);
  EXPECT_EQ(t[1].id, 0);
  EXPECT_EQ(t[1].phase, PointerPhase::Began);
}

TEST_F(InputTest, QuickTapOfAFingerLastsTwoFrames) {
  input.HandleEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  // Down and up arrive before the same step. As with a key tap, the end is held back one frame, so
  // the touch is seen to begin before it ends.
  input.HandleEvent(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touches()[0].phase, PointerPhase::Began);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touches()[0].phase, PointerPhase::Ended);
}

TEST_F(InputTest, WindowSizeChangeRescalesFingers) {
  SDL_Event size{};
  size.type = SDL_WINDOWEVENT;
  size.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  size.window.data1 = 1000;
  size.window.data2 = 500;
  // The new size has to arrive before the finger: 0.5 of 1000 by 500 gives (500, 250).
  input.HandleEvent(size);
  input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  Step();
  EXPECT_EQ(Input::touches().at(0).position, Vec2(500, 250));
}

}  // namespace
}  // namespace engine::testing

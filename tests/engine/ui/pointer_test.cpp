/*
 * Drives UI controls with hand-made pointer frames and checks clicks, stick values, touch drags
 * and slider values. Each Route() call stands for one frame and lists the pointers present in it,
 * so a held pointer has to be listed again in later frames or it counts as lost. A control that
 * takes a pointer on Began keeps that id until it ends, wherever it moves. Two tests go through
 * InputSystem and Step() instead, to cover the way from queued device events to the controls and
 * on to VirtualInput or the mapped buttons. Positions are written in canvas units and turned into
 * pixels by Px(), which holds for a 540-high screen at scale 1.
 */
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::testing {
namespace {

using P = PointerPhase;

struct ButtonFixture : UiFixture {
  GameObject* go;
  Button* button;
  int clicks = 0;
  ButtonFixture() {
    go = Box("button", {100, 100}, {80, 40});  // pixels x 60..140, y 420..460
    go->AddComponent<Image>();
    button = go->AddComponent<Button>();
    // The listener captures this, so the fixture must stay where it was built: a copy would still
    // count its clicks into the original.
    button->onClick.AddListener([this] { ++clicks; });
  }
  // Press and release go out as two separate frames, with both points in canvas units. The default
  // id 1 is shared with the direct Route() calls in the tests, so a tap should start when that id
  // is not held.
  void Tap(Vec2 downAt, Vec2 upAt, int id = 1) {
    Route({Ptr(id, P::Began, Px(downAt))});
    Route({Ptr(id, P::Ended, Px(upAt))});
  }
};

TEST(ButtonClick, ClicksOnReleaseInsideOnly) {
  ButtonFixture f;
  f.Route({Ptr(1, P::Began, Px({100, 100}))});
  EXPECT_EQ(f.clicks, 0);
  EXPECT_TRUE(f.button->isPressed());
  // The new point is still inside the box, which spans x 60 to 140 and y 80 to 120 in canvas
  // units, so moving within the button does not cost the click.
  f.Route({Ptr(1, P::Moved, Px({130, 110}))});
  f.Route({Ptr(1, P::Ended, Px({130, 110}))});
  EXPECT_EQ(f.clicks, 1);
  EXPECT_FALSE(f.button->isPressed());

  f.Tap({100, 100}, {300, 300});  // dragged off before release
  f.Tap({300, 300}, {100, 100});  // went down elsewhere
  EXPECT_EQ(f.clicks, 1);
  f.Route({Ptr(1, P::Began, Px({100, 100}))});
  f.Route({Ptr(1, P::Canceled, Px({100, 100}))});
  EXPECT_EQ(f.clicks, 1);
  // Id 7 has no Began before it. An Ended from a pointer not seen earlier counts as a whole tap,
  // so that a quick tap is not lost at a low frame rate.
  f.Route({Ptr(7, P::Ended, Px({100, 100}))});  // down and up inside one frame
  EXPECT_EQ(f.clicks, 2);
}

// An empty frame lets go of a held button without a click. The Moved frame that follows matters: a
// lone Ended from an unknown id would count as a tap, but after a Moved the pointer is already
// known and holds nothing, so its Ended does not click.
TEST(ButtonClick, LostPointerDoesNotClick) {
  ButtonFixture f;
  f.Route({Ptr(1, P::Began, Px({100, 100}))});
  f.Route({});  // the finger is no longer reported
  EXPECT_FALSE(f.button->isPressed());
  f.Route({Ptr(1, P::Moved, Px({100, 100}))});  // it shows up again: still let go
  f.Route({Ptr(1, P::Ended, Px({100, 100}))});
  EXPECT_EQ(f.clicks, 0);
  f.Tap({100, 100}, {100, 100});  // the same id pressing anew works
  EXPECT_EQ(f.clicks, 1);
}

// The one-shot button pattern: the handler removes every click handler and hides the button.
TEST(ButtonClick, HandlerMayRemoveAllListenersAndHideTheButton) {
  // Three listeners run in the order they were added: the fixture's counter, the one that removes
  // and hides, and the second counter. The last one still runs in the same click, so the event
  // must cope with its list being emptied while it is being invoked.
  ButtonFixture f;
  int second = 0;
  f.button->onClick.AddListener([&] {
    f.button->onClick.RemoveAllListeners();
    f.go->SetActive(false);
  });
  f.button->onClick.AddListener([&] { ++second; });
  f.Tap({100, 100}, {100, 100});
  EXPECT_EQ(f.clicks, 1);
  EXPECT_EQ(second, 1);  // removals take effect from the next click
  EXPECT_EQ(f.button->onClick.listenerCount(), 0u);
  EXPECT_FALSE(f.go->activeSelf());

  f.Tap({100, 100}, {100, 100});  // hidden: nothing there
  f.go->SetActive(true);
  f.Tap({100, 100}, {100, 100});  // shown again, but without handlers
  EXPECT_EQ(f.clicks, 1);
  EXPECT_EQ(second, 1);

  // AddListener returns an id that removes just that listener. The tap before RemoveListener
  // raises second from 1 to 2, and the tap after it changes nothing.
  EventList::ListenerId id = f.button->onClick.AddListener([&] { ++second; });
  f.Tap({100, 100}, {100, 100});
  f.button->onClick.RemoveListener(id);
  f.Tap({100, 100}, {100, 100});
  EXPECT_EQ(second, 2);
}

TEST(ButtonClick, NonInteractableButtonSwallowsWithoutClicking) {
  ButtonFixture f;
  int below = 0;
  GameObject* under = f.Box("under", {100, 100}, {200, 200});
  // The larger box was created after the button and would otherwise be drawn on top and take the
  // taps itself, so below == 0 would no longer show that the button swallows them.
  under->transform()->SetAsFirstSibling();  // drawn first, so beneath the button
  under->AddComponent<Image>();
  under->AddComponent<Button>()->onClick.AddListener([&] { ++below; });
  int downs = 0;
  f.button->onDown.AddListener([&] { ++downs; });

  f.button->interactable = false;
  f.Tap({100, 100}, {100, 100});
  EXPECT_EQ(f.clicks, 0);
  // A disabled button also keeps quiet on press: onDown does not fire, yet the tap is still
  // stopped from reaching the box beneath.
  EXPECT_EQ(downs, 0);
  EXPECT_EQ(below, 0);

  f.button->interactable = true;  // made non-interactable while held
  f.Route({Ptr(1, P::Began, Px({100, 100}))});
  // Interactability is checked again on release, so a press that began while the button was
  // enabled does not click once it has been switched off.
  f.button->interactable = false;
  f.Route({Ptr(1, P::Ended, Px({100, 100}))});
  EXPECT_EQ(f.clicks, 0);

  f.button->interactable = true;  // a group can switch a whole branch off
  f.canvas->AddComponent<CanvasGroup>()->interactable = false;
  f.Tap({100, 100}, {100, 100});
  EXPECT_EQ(f.clicks, 0);
  f.canvas->GetComponent<CanvasGroup>()->interactable = true;
  // The group sits on the canvas and so covers both boxes. With blocksRaycasts off, pointers pass
  // through the whole branch, and neither the button nor the box beneath it is hit.
  f.canvas->GetComponent<CanvasGroup>()->blocksRaycasts = false;
  f.Tap({100, 100}, {100, 100});
  EXPECT_EQ(f.clicks, 0);
  EXPECT_EQ(below, 0);
}

TEST(ButtonClick, PersistentCallsFromSceneDataRunOnClick) {
  UiFixture f;
  f.tw.Load(R"({"objects": [{"id": "target", "name": "Target"},
    {"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"id": "b", "name": "Hide",
       "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                         "anchoredPosition": [100, 100], "sizeDelta": [80, 40]}},
                      {"type": "Image"},
                      {"type": "Button", "fields": {"onClick": [{"target": {"ref": "target"},
                         "method": "SetActive", "argument": false}]}}]}]}]})");
  // Hides the fixture's own canvas, leaving the loaded one to take the pointer. The click then
  // calls SetActive on the referenced object with the argument false from the JSON.
  f.canvas->SetActive(false);
  GameObject* target = GameObject::Find("Target");
  ASSERT_NE(target, nullptr);
  f.Route({Ptr(1, P::Began, Px({100, 100}))});
  f.Route({Ptr(1, P::Ended, Px({100, 100}))});
  EXPECT_FALSE(target->activeSelf());
}

// ------------------------------------------------------------------ several fingers

struct HudFixture : UiFixture {
  // The stick is 200 units wide, so its radius is 100 and a press 50 units right of its centre at
  // (150, 150) reads as 0.5. The jump button spans x 750 to 850, well away from it, so two fingers
  // can hold one control each.
  GameObject* stickObj;
  FixedJoystick* stick;
  GameObject* handleObj;
  Button* jump;
  int jumps = 0;
  HudFixture(int w = 960, int h = 540) : UiFixture(w, h) {
    stickObj = Box("stick", {150, 150}, {200, 200});  // pixels x 50..250, y 290..490
    stickObj->AddComponent<Image>();
    stick = stickObj->AddComponent<FixedJoystick>();
    handleObj = Child("handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60}, stickObj);
    handleObj->AddComponent<Image>();
    // The stick moves this child to show its deflection. The handle is anchored to the stick's
    // centre, so its anchoredPosition is the offset in canvas units and goes back to 0 on release.
    stick->handle = handleObj->GetComponent<RectTransform>();
    GameObject* b = Box("jump", {800, 150}, {100, 100});
    b->AddComponent<Image>();
    jump = b->AddComponent<Button>();
    jump->onClick.AddListener([this] { ++jumps; });
  }
};

TEST(MultiTouch, JoystickDragAndButtonPressByTwoFingersInOneFrame) {
  HudFixture f;
  // Both pointers arrive in one frame and are handled by id. (200 - 150) / 100 gives 0.5 across
  // and nothing up.
  f.Route({Ptr(1, P::Began, Px({200, 150})), Ptr(2, P::Began, Px({800, 150}))});
  EXPECT_FLOAT_EQ(f.stick->Horizontal(), 0.5f);
  EXPECT_FLOAT_EQ(f.stick->Vertical(), 0.0f);
  EXPECT_TRUE(f.jump->isPressed());

  // Finger 1 drags past the rim, onto the button's side of the screen; finger 2 lets go.
  f.Route({Ptr(1, P::Moved, Px({150, 350})), Ptr(2, P::Ended, Px({800, 150}))});
  EXPECT_EQ(f.jumps, 1);
  EXPECT_FLOAT_EQ(f.stick->Horizontal(), 0.0f);
  EXPECT_FLOAT_EQ(f.stick->Vertical(), 1.0f);  // limited to the rim
  // The finger is 200 units above the centre, twice the radius, so the value stops at 1 and the
  // handle at 100 units.
  EXPECT_FLOAT_EQ(f.handleObj->GetComponent<RectTransform>()->anchoredPosition.y, 100.0f);

  // The stick keeps its finger even over the button; lifting it returns to centre.
  f.Route({Ptr(1, P::Moved, Px({800, 150}))});
  f.Route({Ptr(1, P::Ended, Px({800, 150}))});
  EXPECT_EQ(f.jumps, 1);
  EXPECT_FLOAT_EQ(f.stick->Horizontal(), 0.0f);
  EXPECT_FLOAT_EQ(f.stick->Vertical(), 0.0f);
  EXPECT_FLOAT_EQ(f.handleObj->GetComponent<RectTransform>()->anchoredPosition.x, 0.0f);
}

TEST(MultiTouch, SecondFingerOnAHeldStickDoesNotSteerIt) {
  HudFixture f;
  f.Route({Ptr(1, P::Began, Px({200, 150}))});
  // Finger 1 is listed as Stationary because leaving it out would release the stick. If finger 2
  // steered, its point 50 units left of the centre would turn the value into -0.5.
  f.Route({Ptr(1, P::Stationary, Px({200, 150})), Ptr(2, P::Began, Px({100, 150}))});
  EXPECT_FLOAT_EQ(f.stick->Horizontal(), 0.5f);
  f.Route({Ptr(1, P::Stationary, Px({200, 150})), Ptr(2, P::Ended, Px({100, 150}))});
  EXPECT_FLOAT_EQ(f.stick->Horizontal(), 0.5f);
  EXPECT_TRUE(f.stick->isHeld());
}

TEST(MultiTouch, DeactivatedStickLetsGo) {
  HudFixture f;
  f.Route({Ptr(1, P::Began, Px({200, 150}))});
  f.stickObj->SetActive(false);
  // The value drops to 0 as soon as the object is deactivated, with no pointer frame in between,
  // so nothing goes on steering by a hidden stick.
  EXPECT_FLOAT_EQ(f.stick->Horizontal(), 0.0f);
  f.stickObj->SetActive(true);
  // This point would read as a full 1.0. Reactivating the stick does not give it back the finger
  // it lost; that takes a new Began.
  f.Route({Ptr(1, P::Moved, Px({250, 150}))});
  EXPECT_FLOAT_EQ(f.stick->Horizontal(), 0.0f);
}

TEST(MultiTouch, FingersFromTheInputSystemReachTheControlsAndFeedVirtualInput) {
  HudFixture f;
  f.jump->virtualButton = "Jump";
  f.stick->horizontalAxis = "HorizontalJoystick";
  // The input system has to be the one of the fixture's own world, since Step() on that world
  // passes the queued fingers on to the UI.
  InputSystem& input = InputSystem::Of(f.tw.world());
  input.QueueFinger(1, P::Began, Px({200, 150}));
  input.QueueFinger(2, P::Began, Px({800, 150}));
  f.tw.Step();
  EXPECT_TRUE(f.jump->isPressed());
  EXPECT_FLOAT_EQ(f.stick->Horizontal(), 0.5f);
  f.tw.Step();  // the on-screen layer shows changes from the next frame
  EXPECT_TRUE(VirtualInput::GetButton("Jump"));
  EXPECT_FLOAT_EQ(VirtualInput::GetAxisRaw("HorizontalJoystick"), 0.5f);

  input.QueueFinger(2, P::Ended, Px({800, 150}));
  input.QueueFinger(1, P::Ended, Px({200, 150}));
  // The click fires in the step that delivers the release, while VirtualInput shows the button up
  // and the axis at 0 one step later.
  f.tw.Step();
  EXPECT_EQ(f.jumps, 1);
  f.tw.Step();
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));
  EXPECT_FLOAT_EQ(VirtualInput::GetAxisRaw("HorizontalJoystick"), 0.0f);
}

// A click on an on-screen control belongs to the control: the desktop's left-button "Fire1"
// does not also fire. A click on the camera's touch field, or on nothing, is a "Fire1".
TEST(MouseClicks, OnAControlTheyAreNotAlsoTheDesktopsMouseButton) {
  // The touch field takes x 480 to 960, so the button at 60 to 140 and the empty point at 300 both
  // lie outside it.
  ButtonFixture f;
  GameObject* field = f.Child("field", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});  // the right half
  field->AddComponent<Image>();
  field->AddComponent<TouchField>();
  InputSystem& input = InputSystem::Of(f.tw.world());
  input.SetMap(InputMap::Parse(R"({"buttons": {"Fire1": ["Mouse0"]}})", "input.json"));
  struct Case {
    const char* where;
    Vec2 at;  // canvas units
    bool fire;
    int clicks;
  } cases[] = {
      {"on the button", {100, 100}, false, 1},
      {"on the touch field", {700, 300}, true, 0},
      {"on nothing", {300, 300}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // One fixture serves every case, so the counter starts again from 0 for each.
    f.clicks = 0;
    // The motion is queued before the press so that the press happens at the new point and not
    // where the previous case left the mouse.
    input.QueueMouseMotion(Px(c.at), Vec2(0.0f));
    input.QueueMouseButton(0, true);
    f.tw.Step();
    // Whatever is under the mouse, the raw button reads as down. What a control takes away is the
    // mapped "Fire1", and it does so for as long as the button is held.
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.GetButtonDown("Fire1"), c.fire);
    f.tw.Step();
    EXPECT_EQ(input.GetButton("Fire1"), c.fire) << "while held";
    input.QueueMouseButton(0, false);
    f.tw.Step();
    EXPECT_FALSE(input.GetButton("Fire1"));
    EXPECT_EQ(f.clicks, c.clicks);
  }
}

TEST(MultiTouch, ARouteByHandIsNotUndoneByAFrameWithoutTheSource) {
  HudFixture f;
  // With a source still set, Step() would route that source's frame, which has no pointer 1, and
  // the button would be let go as in LostPointerDoesNotClick. Without a source the hand-made press
  // survives the step.
  f.ui().SetPointerSource(nullptr);
  f.Route({Ptr(1, P::Began, Px({800, 150}))});
  f.tw.Step();
  EXPECT_TRUE(f.jump->isPressed());
}

// ------------------------------------------------------------------ joystick values

struct StickCase {
  bool snapX, snapY;
  float deadZone;
  AxisOptions axes;
  Vec2 offset;  // from the centre, canvas units (the stick's radius is 100)
  float h, v;
};

class StickValues : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickValues, FollowSnappingDeadZoneAndAxes) {
  const StickCase& c = GetParam();
  HudFixture f;
  f.stick->snapX = c.snapX;
  f.stick->snapY = c.snapY;
  f.stick->deadZone = c.deadZone;
  f.stick->axisOptions = c.axes;
  // The press lands on the stick's centre, where the handle is drawn over it, and must still reach
  // the stick. The next frame moves by the offset, which divided by 100 gives the unsnapped
  // values.
  f.Route({Ptr(1, P::Began, Px({150, 150}))});
  f.Route({Ptr(1, P::Moved, Px(Vec2(150, 150) + c.offset))});
  EXPECT_NEAR(f.stick->Horizontal(), c.h, 1e-5f);
  EXPECT_NEAR(f.stick->Vertical(), c.v, 1e-5f);
}

// Snapping turns an axis into -1, 0 or 1 and leaves an unsnapped one analog. With both axes in
// use, the smaller one is dropped when the direction is close to the other axis: (40, 10) is 14°
// off, so y becomes 0. With a single axis the angle does not matter, so (-5, 40) still gives -1.
// The dead zone looks at the length: (10, 15) is about 0.18 and reads as 0, while (30, 0) passes
// 0.2 and stays 0.3 without being rescaled.
INSTANTIATE_TEST_SUITE_P(
    Cases, StickValues,
    ::testing::Values(StickCase{false, false, 0, AxisOptions::Both, {40, 10}, 0.4f, 0.1f},
                      StickCase{true, false, 0, AxisOptions::Both, {40, 10}, 1.0f, 0.1f},
                      StickCase{false, true, 0, AxisOptions::Both, {40, 10}, 0.4f, 0.0f},  // 14° from horizontal
                      StickCase{true, true, 0, AxisOptions::Both, {10, -40}, 0.0f, -1.0f},
                      StickCase{true, true, 0, AxisOptions::Both, {-30, 30}, -1.0f, 1.0f},
                      StickCase{true, true, 0, AxisOptions::Both, {-30, 15}, -1.0f, 1.0f},  // 26.6°: both count
                      StickCase{false, false, 0, AxisOptions::Both, {300, 0}, 1.0f, 0.0f},
                      StickCase{false, false, 0.2f, AxisOptions::Both, {10, 15}, 0.0f, 0.0f},
                      StickCase{false, false, 0.2f, AxisOptions::Both, {30, 0}, 0.3f, 0.0f},
                      StickCase{false, false, 0, AxisOptions::Horizontal, {40, 30}, 0.4f, 0.0f},
                      StickCase{true, false, 0, AxisOptions::Horizontal, {-5, 40}, -1.0f, 0.0f},
                      StickCase{false, true, 0, AxisOptions::Vertical, {40, 30}, 0.0f, 1.0f}));

// ------------------------------------------------------------------ touch field

TEST(TouchFieldDrag, ReportsThisFramesMovementInCanvasUnits) {
  UiFixture f(1920, 1080);  // scale 2
  GameObject* area = f.Child("look", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});  // right half, no Image
  TouchField* field = area->AddComponent<TouchField>();

  // Pixels are given directly here, because Px() assumes scale 1 and a height of 540. The press
  // itself reports no movement.
  f.Route({Ptr(3, P::Began, {1500, 500})});
  EXPECT_TRUE(field->Pressed());
  EXPECT_EQ(field->TouchDist(), Vec2(0, 0));
  f.Route({Ptr(3, P::Moved, {1560, 480})});
  EXPECT_EQ(field->TouchDist(), Vec2(30, 10));  // 60 px right, 20 px up
  // The distance belongs to one frame and is not summed up, so a finger resting in place reads as
  // zero again.
  f.Route({Ptr(3, P::Stationary, {1560, 480})});
  EXPECT_EQ(field->TouchDist(), Vec2(0, 0));
  f.Route({Ptr(3, P::Moved, {200, 480})});  // leaving the area keeps the drag
  // From x 1560 to 200 is -1360 pixels, which at scale 2 is -680 canvas units.
  EXPECT_EQ(field->TouchDist(), Vec2(-680, 0));
  f.Route({Ptr(3, P::Ended, {200, 480})});
  EXPECT_FALSE(field->Pressed());
  EXPECT_EQ(field->TouchDist(), Vec2(0, 0));

  f.Route({Ptr(4, P::Began, {500, 500})});  // the left half is not the field
  EXPECT_FALSE(field->Pressed());
}

// ------------------------------------------------------------------ slider

struct SliderCase {
  float min, max;
  bool whole;
  float set;
  float expected;
};

class SliderClamp : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderClamp, ValueStaysWithinTheLimits) {
  const SliderCase& c = GetParam();
  UiFixture f;
  Slider* s = f.Box("s", {100, 100}, {200, 20})->AddComponent<Slider>();
  // The limits are set before the value, since SetValue works against the limits in force when it
  // is called.
  s->minValue = c.min;
  s->maxValue = c.max;
  s->wholeNumbers = c.whole;
  s->SetValue(c.set);
  EXPECT_FLOAT_EQ(s->value(), c.expected);
}

// If the limits are crossed, the minimum wins: 5 and 2 with 9 give 5. NAN also ends at the
// minimum, so it cannot spread into the fill. Whole numbers still obey the limit, so 11.6 becomes
// 10.
INSTANTIATE_TEST_SUITE_P(Cases, SliderClamp,
                         ::testing::Values(SliderCase{0, 1, false, 1.5f, 1}, SliderCase{0, 1, false, -0.2f, 0},
                                           SliderCase{0, 1, false, 0.3f, 0.3f}, SliderCase{0, 10, true, 3.4f, 3},
                                           SliderCase{0, 10, true, 11.6f, 10}, SliderCase{5, 2, false, 9, 5},
                                           SliderCase{0, 1, false, NAN, 0}));

TEST(SliderValue, NotifiesOnChangeAndFollowsNewLimits) {
  UiFixture f;
  Slider* s = f.Box("s", {200, 100}, {200, 20})->AddComponent<Slider>();  // canvas x 100..300
  int changes = 0;
  s->onValueChanged.AddListener([&] { ++changes; });
  s->SetValue(0.5f);
  s->SetValue(0.5f);
  s->SetValue(7);
  // The second 0.5 changes nothing and stays silent, while 7 is limited to 1 and counts as a
  // change, which makes two.
  EXPECT_EQ(changes, 2);
  s->SetValueWithoutNotify(0.2f);
  EXPECT_EQ(changes, 2);
  // Lowering the limit pulls 0.2 down to 0.1 for readers without another SetValue call.
  s->maxValue = 0.1f;
  EXPECT_FLOAT_EQ(s->value(), 0.1f);

  // Dragging an interactable slider sets the value along it.
  s->maxValue = 1;
  // The track runs from x 100 to 300, so 150 is (150 - 100) / 200 = 0.25. At 400 the finger is
  // beyond the end and the value stays at 1.
  f.Route({Ptr(1, P::Began, Px({150, 100}))});
  EXPECT_FLOAT_EQ(s->value(), 0.25f);
  f.Route({Ptr(1, P::Moved, Px({400, 100}))});
  EXPECT_FLOAT_EQ(s->value(), 1.0f);
  f.Route({Ptr(1, P::Ended, Px({400, 100}))});
  s->interactable = false;
  // An interactable slider would jump to 0.25 here.
  f.Route({Ptr(1, P::Began, Px({150, 100}))});
  EXPECT_FLOAT_EQ(s->value(), 1.0f);
}

}  // namespace
}  // namespace engine::testing

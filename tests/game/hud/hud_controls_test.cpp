// The HUD's own controls: the help panel and the buttons that hold an on-screen axis.
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui.h"
#include "game/game_types.h"
#include "game/hud/help_panel.h"
#include "game/hud/virtual_axis_button.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;

// A canvas with one control per call, placed by pixels (the screen is 960 × 540 at scale 1).
struct CanvasFixture {
  TestWorld tw;
  GameObject* canvas = nullptr;
  CanvasFixture() {
    RegisterAllTypes();
    canvas = tw.Create("Canvas");
    canvas->AddComponent<Canvas>();
    ui().SetScreenSize(960, 540);
    // With no source, stepping the world brings in no pointers of its own that could disturb the
    // ones a test routes.
    ui().SetPointerSource(nullptr);  // pointers are routed by hand
  }
  UiSystem& ui() { return UiSystem::Of(tw.world()); }
  // Both anchors sit at the parent's lower left corner, so center counts in pixels from there,
  // with y up. For a child of a panel it is therefore an offset inside the panel, not a screen
  // position.
  GameObject* Box(const std::string& name, Vec2 center, Vec2 size, GameObject* parent = nullptr) {
    GameObject* go = tw.Create(name, (parent ? parent : canvas)->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = Vec2(0.0f);
    rt->anchoredPosition = center;
    rt->sizeDelta = size;
    return go;
  }
  Button* MakeButton(const std::string& name, Vec2 center, GameObject* parent = nullptr) {
    GameObject* go = Box(name, center, {80, 80}, parent);
    go->AddComponent<Image>();
    return go->AddComponent<Button>();
  }
  // A tap at a canvas point (y up) on the current layout.
  void Tap(Vec2 at) {
    // Laid out first, since an earlier tap may have shown or hidden a panel. Down and up are then
    // routed back to back, with no frame stepped between them.
    ui().Layout();
    Finger(1, PointerPhase::Began, at);
    Finger(1, PointerPhase::Ended, at);
  }
  // One finger going down or up at a canvas point (y up).
  void Finger(int id, PointerPhase phase, Vec2 at) {
    Pointer p;
    p.id = id;
    p.phase = phase;
    // Pointers count y from the top, so the height set in the constructor is used to flip it:
    // canvas point (100, 100) becomes pointer position (100, 440). Change both heights together.
    p.position = {at.x, 540 - at.y};
    ui().RoutePointers({p});
  }
};

TEST(HelpPanel, StartsHiddenAndTheHelpButtonTogglesIt) {
  CanvasFixture f;
  GameObject* panel = f.Box("Panel", {480, 270}, {400, 300});
  GameObject* host = f.tw.Create("HUD", f.canvas->transform());
  // Kept inactive until panel is assigned, so that the component finds its panel when it starts up
  // and can hide it.
  host->SetActive(false);
  auto* help = host->AddComponent<HelpPanel>();
  help->panel = panel;
  host->SetActive(true);
  EXPECT_FALSE(panel->activeSelf()) << "hidden at start even when the scene left it shown";

  InputSystem& input = InputSystem::Of(f.tw.world());
  const bool expected[] = {true, false, true};
  for (bool shown : expected) {
    input.QueueKey(KeyCode::F1, true);
    f.tw.Step();
    input.QueueKey(KeyCode::F1, false);
    f.tw.Step(3);  // held or not, one press toggles once
    EXPECT_EQ(panel->activeSelf(), shown);
    EXPECT_EQ(help->isShown(), shown);
  }
}

TEST(HelpPanel, OnScreenButtonsReachItThroughTheirClickLists) {
  CanvasFixture f;
  GameObject* host = f.tw.Create("HUD");
  auto* help = host->AddComponent<HelpPanel>();
  help->panel = f.Box("Panel", {480, 270}, {300, 200});
  // Here the component was added to an active host before it had a panel, so the test hides the
  // panel itself to get a known starting state.
  help->Hide();
  Button* question = f.MakeButton("?", {900, 500});
  // The call names its component and method as text, so the compiler will not notice if Toggle or
  // Hide is renamed.
  question->onClick.calls.push_back({Ref<GameObject>(host), "HelpPanel", "Toggle", Value::None()});
  // The panel's lower left corner is at (480 - 150, 270 - 100) = (330, 170), and adding (150, 30)
  // gives (480, 200).
  Button* close = f.MakeButton("Close", {150, 30}, help->panel.get());  // at (480, 200) on screen
  close->onClick.calls.push_back({Ref<GameObject>(host), "HelpPanel", "Hide", Value::None()});

  f.Tap({900, 500});
  EXPECT_TRUE(help->isShown());
  f.Tap({480, 200});
  EXPECT_FALSE(help->isShown()) << "the panel's own close button hides it";
  f.Tap({900, 500});
  EXPECT_TRUE(help->isShown());
  f.Tap({900, 500});
  EXPECT_FALSE(help->isShown()) << "a second tap on ? closes it";

  // The panel is hidden at this point, so a toggle by F1 would show up in the last check.
  help->toggleButton.clear();  // no key: F1 does nothing
  InputSystem::Of(f.tw.world()).QueueKey(KeyCode::F1, true);
  f.tw.Step(2);
  EXPECT_FALSE(help->isShown());
}

// Two steering buttons on one axis, left at -1 and right at +1.
struct AxisFixture : CanvasFixture {
  // Members are initialised in the order they are declared, after the base has built the canvas.
  // The buttons must therefore stay above the axes that use them.
  Button* left = MakeButton("Left", {100, 100});
  Button* right = MakeButton("Right", {300, 100});
  VirtualAxisButton* leftAxis = Axis(left, -1);
  VirtualAxisButton* rightAxis = Axis(right, 1);
  VirtualAxisButton* Axis(Button* b, float value) {
    auto* a = b->gameObject()->AddComponent<VirtualAxisButton>();
    a->axisName = "Horizontal";
    a->pressedValue = value;
    return a;
  }
  // Runs once both buttons exist. Finger does no layout of its own, so without this call the tests
  // would route presses against buttons that were never laid out.
  AxisFixture() { ui().Layout(); }
  float AxisAfterFrames(int frames = 2) {
    tw.Step(frames);  // the on-screen layer shows a change from the next frame
    return VirtualInput::GetAxisRaw("Horizontal");
  }
};

TEST(VirtualAxisButton, HoldsItsAxisWhileHeldAndReturnsItToZero) {
  AxisFixture f;
  EXPECT_FLOAT_EQ(f.AxisAfterFrames(), 0);
  f.Finger(1, PointerPhase::Began, {100, 100});
  EXPECT_FLOAT_EQ(f.AxisAfterFrames(), -1);
  EXPECT_FLOAT_EQ(f.AxisAfterFrames(5), -1) << "held, not a one-frame pulse";
  f.Finger(1, PointerPhase::Ended, {100, 100});
  EXPECT_FLOAT_EQ(f.AxisAfterFrames(), 0);

  f.Finger(2, PointerPhase::Began, {300, 100});
  EXPECT_FLOAT_EQ(f.AxisAfterFrames(), 1);
  // Finger 2 is still down and no Ended is ever routed for it, so hiding the button has to release
  // the axis by itself.
  f.right->gameObject()->SetActive(false);  // the control set is hidden mid-press
  EXPECT_FLOAT_EQ(f.AxisAfterFrames(), 0);
  EXPECT_FALSE(f.rightAxis->isHolding());
}

TEST(VirtualAxisButton, ReleasingOneOfTwoButtonsOnAnAxisLeavesTheOtherInCharge) {
  AxisFixture f;
  // Built directly in pointer coordinates: y is 540 - 100 = 440 for both buttons. The two fingers
  // travel in one list, as they would in one frame.
  Pointer l{1, {100, 440}, {0, 0}, PointerPhase::Began};
  Pointer r{2, {300, 440}, {0, 0}, PointerPhase::Began};
  f.ui().RoutePointers({l, r});
  f.tw.Step(2);
  // The left finger is listed again as Stationary, so that the second list still reports it as
  // down while the right one ends.
  l.phase = PointerPhase::Stationary;
  r.phase = PointerPhase::Ended;
  f.ui().RoutePointers({l, r});
  // If a release simply wrote 0 to the axis, this would read 0 although the left button is still
  // held.
  EXPECT_FLOAT_EQ(f.AxisAfterFrames(3), -1);
  EXPECT_TRUE(f.leftAxis->isHolding());
}

TEST(VirtualAxisButton, WatchesAnotherObjectsButtonWhenGivenOne) {
  AxisFixture f;
  GameObject* elsewhere = f.tw.Create("Feeder");
  auto* feeder = elsewhere->AddComponent<VirtualAxisButton>();
  feeder->axisName = "Mouse ScrollWheel";
  // The feeder's own object has no Button. It shares the right button with that button's own
  // component, which drives "Horizontal", and leaves pressedValue at its default, read back as 1
  // below.
  feeder->button = f.right;
  f.Finger(1, PointerPhase::Began, {300, 100});
  f.tw.Step(2);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxisRaw("Mouse ScrollWheel"), 1);
  f.Finger(1, PointerPhase::Ended, {300, 100});
  f.tw.Step(2);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxisRaw("Mouse ScrollWheel"), 0);
}

}  // namespace
}  // namespace game

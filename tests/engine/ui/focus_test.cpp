// Keyboard and pad play of menus: focus moves among the controls of the topmost focus group,
// Submit presses, Cancel goes back, and the focused control is framed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_map.h"
#include "engine/input/input_system.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::testing {
namespace {

using Nav = UiSystem::NavigationInput;
const Nav kUp{{0, 1}}, kDown{{0, -1}}, kLeft{{-1, 0}}, kRight{{1, 0}};
const Nav kSubmit{{0, 0}, true, false}, kCancel{{0, 0}, false, true};

// A menu panel: a column of three buttons with a row of two under it, and a click counter.
struct MenuFixture : UiFixture {
  GameObject* panel;
  FocusGroup* group;
  std::vector<Button*> buttons;  // top, middle, bottom, left of the row, right of the row
  std::vector<std::string> clicks;
  int cancels = 0;

  MenuFixture() {
    panel = Box("panel", {480, 270}, {400, 400});
    panel->AddComponent<Image>();
    group = panel->AddComponent<FocusGroup>();
    group->onCancel.AddListener([this] { ++cancels; });
    const std::vector<std::pair<std::string, Vec2>> places = {
        {"top", {200, 330}}, {"middle", {200, 270}}, {"bottom", {200, 210}}, {"left", {120, 150}}, {"right", {280, 150}}};
    for (const auto& [name, at] : places) buttons.push_back(AddButton(name, at, panel));
  }
  Button* AddButton(const std::string& name, Vec2 at, GameObject* parent) {
    GameObject* go = Box(name, at, {120, 40}, parent);
    go->AddComponent<Image>();
    auto* b = go->AddComponent<Button>();
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  std::string Focused() {
    Selectable* s = ui().focused();
    return s ? s->gameObject()->name : "";
  }
  void Go(const Nav& n) { ui().Navigate(n); }
};

TEST(MenuFocus, MovesToTheNearestControlInTheDirectionAndStopsAtTheEdges) {
  MenuFixture f;
  EXPECT_EQ(f.Focused(), "top");  // the first control when the group has no firstSelected
  struct Step {
    Nav move;
    const char* expected;
  };
  const std::vector<Step> steps = {{kUp, "top"},      {kDown, "middle"}, {kDown, "bottom"}, {kDown, "left"},
                                   {kRight, "right"}, {kRight, "right"}, {kUp, "bottom"},   {kLeft, "left"}};
  for (size_t i = 0; i < steps.size(); ++i) {
    f.Go(steps[i].move);
    EXPECT_EQ(f.Focused(), steps[i].expected) << "step " << i;
  }
}

TEST(MenuFocus, SubmitPressesTheFocusedControlAndCancelGoesBack) {
  MenuFixture f;
  f.Go(kDown);
  f.Go(kSubmit);
  EXPECT_EQ(f.clicks, std::vector<std::string>{"middle"});
  f.Go(kCancel);
  EXPECT_EQ(f.cancels, 1);
  EXPECT_EQ(f.clicks.size(), 1u);

  // A control that cannot be pressed is passed over; a disabled button does not click.
  f.buttons[2]->interactable = false;
  f.Go(kDown);
  EXPECT_EQ(f.Focused(), "left");
  f.buttons[3]->interactable = false;  // the focused one becomes unusable: the focus moves on
  EXPECT_EQ(f.Focused(), "top");
}

TEST(MenuFocus, OnlyTheTopmostGroupHasTheFocusAndACoveredOneGetsItsFocusBack) {
  MenuFixture f;
  f.Go(kDown);  // "middle" in the first panel
  GameObject* dialog = f.Box("dialog", {480, 270}, {300, 200});
  dialog->AddComponent<Image>();
  auto* dialogGroup = dialog->AddComponent<FocusGroup>();
  int dialogCancels = 0;
  dialogGroup->onCancel.AddListener([&] { ++dialogCancels; });
  f.AddButton("yes", {100, 100}, dialog);
  Button* no = f.AddButton("no", {200, 100}, dialog);
  dialogGroup->firstSelected = Ref<Selectable>(no);

  EXPECT_EQ(f.Focused(), "no");
  f.Go(kLeft);
  EXPECT_EQ(f.Focused(), "yes");
  f.Go(kDown);  // nothing of the dialog below it, and the panel underneath is out of reach
  EXPECT_EQ(f.Focused(), "yes");
  f.Go(kCancel);
  EXPECT_EQ(dialogCancels, 1);
  EXPECT_EQ(f.cancels, 0);

  dialog->SetActive(false);
  EXPECT_EQ(f.Focused(), "middle");
  dialog->SetActive(true);  // shown anew: it starts at its first control again
  EXPECT_EQ(f.Focused(), "no");

  f.panel->SetActive(false);  // a panel that was closed and opened again starts at its first
  dialog->SetActive(false);
  EXPECT_EQ(f.Focused(), "");
  f.panel->SetActive(true);
  EXPECT_EQ(f.Focused(), "top");
}

TEST(MenuFocus, WithoutAShownGroupNothingHasTheFocusOrIsFramed) {
  MenuFixture f;
  f.panel->SetActive(false);
  GameObject* hud = f.Box("hudButton", {100, 100}, {80, 40});
  hud->AddComponent<Image>();
  hud->AddComponent<Button>();
  f.Go(kDown);
  EXPECT_EQ(f.ui().focused(), nullptr);
  for (const UiQuad& q : f.Draw().quads) EXPECT_NE(q.color, f.ui().focusColor);
}

TEST(MenuFocus, TheFocusedControlIsFramedOnTop) {
  MenuFixture f;
  f.Go(kDown);
  UiDrawList list = f.Draw();
  ASSERT_GE(list.quads.size(), 4u);
  // The last four quads frame "middle" (pixels x 420..540, y 180..220) on the outside.
  const float w = f.ui().focusFrameWidth;
  UiRect box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (size_t i = list.quads.size() - 4; i < list.quads.size(); ++i) {
    EXPECT_EQ(list.quads[i].color, f.ui().focusColor);
    box.min = glm::min(box.min, list.quads[i].min);
    box.max = glm::max(box.max, list.quads[i].max);
  }
  EXPECT_EQ(box.min, Vec2(420 - w, 180 - w));
  EXPECT_EQ(box.max, Vec2(540 + w, 220 + w));
}

TEST(MenuFocus, APointerPressGivesTheFocusAndThePanelKeepsClicksToItself) {
  MenuFixture f;
  f.Route({Ptr(1, PointerPhase::Began, Px({400, 220}))});  // "left", inside the panel
  f.Route({Ptr(1, PointerPhase::Ended, Px({400, 220}))});
  EXPECT_EQ(f.Focused(), "left");
  EXPECT_EQ(f.clicks, std::vector<std::string>{"left"});
  // A press on the panel between its controls is the menu's: no desktop click goes through.
  Component* h = f.ui().HandlerAt(Px({640, 440}));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h, f.group);
  EXPECT_TRUE(dynamic_cast<PointerHandler*>(h)->ClaimsMouseClicks());
}

TEST(MenuFocus, AFocusedSliderTakesMovesAlongItself) {
  MenuFixture f;
  GameObject* go = f.Box("volume", {200, 390}, {200, 20}, f.panel);
  go->AddComponent<Image>();
  auto* slider = go->AddComponent<Slider>();
  slider->SetValueWithoutNotify(0.5f);
  int changes = 0;
  slider->onValueChanged.AddListener([&] { ++changes; });
  f.group->firstSelected = Ref<Selectable>(slider);
  EXPECT_EQ(f.Focused(), "volume");
  f.Go(kRight);
  EXPECT_FLOAT_EQ(slider->value(), 0.6f);
  f.Go(kLeft);
  f.Go(kLeft);
  EXPECT_FLOAT_EQ(slider->value(), 0.4f);
  EXPECT_EQ(changes, 3);
  for (int i = 0; i < 8; ++i) f.Go(kRight);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  f.Go(kDown);  // across the slider the focus moves on
  EXPECT_EQ(f.Focused(), "top");

  slider->minValue = 0;
  slider->maxValue = 4;
  slider->wholeNumbers = true;
  slider->SetValueWithoutNotify(2);
  f.ui().SetFocus(slider);
  f.Go(kLeft);
  EXPECT_EQ(slider->value(), 1.0f);  // whole numbers step by one at least
}

TEST(MenuFocus, AListOrderGroupWalksUpAndDownInHierarchyOrderAndWraps) {
  MenuFixture f;
  f.group->listOrder = true;
  // From the last of the row down wraps to the top; up from the top to the row's right.
  const std::vector<std::pair<Nav, const char*>> steps = {{kDown, "middle"}, {kDown, "bottom"}, {kDown, "left"},
                                                          {kDown, "right"},  {kDown, "top"},    {kUp, "right"},
                                                          {kLeft, "left"}};
  for (const auto& [move, expected] : steps) {
    f.Go(move);
    EXPECT_EQ(f.Focused(), expected);
  }
}

TEST(MenuFocus, AStepperStepsWithTheArrowsSubmitAndClicksOnEitherSide) {
  MenuFixture f;
  GameObject* go = f.Box("shadows", {200, 390}, {200, 20}, f.panel);
  go->AddComponent<Image>();
  auto* stepper = go->AddComponent<Stepper>();
  int at = 0;
  stepper->onPrevious.AddListener([&] { --at; });
  stepper->onNext.AddListener([&] { ++at; });
  f.group->firstSelected = Ref<Selectable>(stepper);
  f.Go(kRight);
  f.Go(kRight);
  f.Go(kLeft);
  f.Go(kSubmit);
  EXPECT_EQ(at, 2);
  EXPECT_EQ(f.Focused(), "shadows");  // left and right are the stepper's own
  f.Go(kDown);
  EXPECT_EQ(f.Focused(), "top");

  // A click on the left part steps back, elsewhere forward; a press that leaves does nothing.
  // The stepper spans 380..580 canvas units across, at 460 up (it sits in the panel).
  auto click = [&](float x, float releaseX) {
    f.Route({Ptr(1, PointerPhase::Began, Px({x, 460}))});
    f.Route({Ptr(1, PointerPhase::Ended, Px({releaseX, 460}))});
  };
  click(390, 390);
  EXPECT_EQ(at, 1);
  click(560, 560);
  click(480, 480);
  EXPECT_EQ(at, 3);
  click(390, 900);
  EXPECT_EQ(at, 3);
  stepper->interactable = false;
  stepper->StepNext();
  EXPECT_EQ(at, 3);
}

// The same menu played with the real devices: keys and a pad, as the window hands them over.
struct DeviceMenu : MenuFixture {
  InputSystem& input = InputSystem::Of(tw.world());
  DeviceMenu() {
    input.SetMap(InputMap::Parse(R"({
      "axes": {"Horizontal": {"negative": ["A", "LeftArrow"], "positive": ["D", "RightArrow"], "analog": ["PadLeftX"]},
               "Vertical": {"negative": ["S", "DownArrow"], "positive": ["W", "UpArrow"], "analog": ["-PadLeftY"]}},
      "buttons": {"Submit": ["Return", "PadA"], "Cancel": ["Escape", "PadB"]}})",
                                 "menu-map.json"));
    ui().SetPointerSource(nullptr);
  }
  void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    input.HandleEvent(e);
  }
  void Pad(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    input.HandleEvent(e);
  }
  void Stick(Sint16 y) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = y;
    input.HandleEvent(e);
  }
  void Tap(SDL_GameControllerButton button) {
    Pad(button, true);
    tw.Step();
    Pad(button, false);
    tw.Step();
  }
};

TEST(MenuFocusDevices, ThePadMovesPressesAndGoesBack) {
  DeviceMenu f;
  f.Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(f.Focused(), "middle");
  f.Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(f.clicks, std::vector<std::string>{"middle"});
  f.Tap(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(f.cancels, 1);

  // The stick held down moves once, then repeats after 0.4 s, every 0.12 s (frames of 0.05 s).
  f.Stick(32767);
  f.tw.Step();
  EXPECT_EQ(f.Focused(), "bottom");
  f.tw.Step(7);  // 0.35 s more: still held, no repeat yet
  EXPECT_EQ(f.Focused(), "bottom");
  f.tw.Step(1);
  EXPECT_EQ(f.Focused(), "left");
  f.Stick(0);
  f.tw.Step();
  f.Stick(-32767);
  f.tw.Step();
  EXPECT_EQ(f.Focused(), "bottom");
  f.Stick(0);
  f.tw.Step();
}

TEST(MenuFocusDevices, TheKeyboardMovesPressesAndGoesBack) {
  DeviceMenu f;
  for (SDL_Scancode k : {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE}) {
    f.Key(k, true);
    f.tw.Step();
    f.Key(k, false);
    f.tw.Step();
  }
  EXPECT_EQ(f.Focused(), "bottom");
  EXPECT_EQ(f.clicks, std::vector<std::string>{"bottom"});
  EXPECT_EQ(f.cancels, 1);
}

}  // namespace
}  // namespace engine::testing

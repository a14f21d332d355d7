// The controls screen on its shipped layout: its rows, taking the next press as a binding,
// Escape cancelling, conflicts marked, the defaults, and what it saves.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/data/instantiate.h"
#include "engine/input/input_system.h"
#include "engine/prefs/player_prefs.h"
#include "engine/reflect/asset.h"
#include "engine/testing/test_world.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_system.h"
#include "game/game_types.h"
#include "game/hud/controls_screen.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;

struct ScreenFixture {
  TestWorld tw{0.05f};
  ControlsScreen* screen = nullptr;
  ScreenFixture() {
    RegisterAllTypes();
    const char* path = "ui/controls_screen.json";
    GameObject* root = Instantiate(AssetRef<Template>(path, AssetLoaders::Load<Template>(path)));
    screen = root ? root->GetComponent<ControlsScreen>() : nullptr;
  }
  InputSystem& input() { return InputSystem::Of(tw.world()); }
  int Row(const std::string& label) {
    for (size_t i = 0; i < screen->slots().size(); ++i)
      if (SlotLabel(screen->slots()[i]) == label) return static_cast<int>(i);
    ADD_FAILURE() << "no row " << label;
    return -1;
  }
  void Press(KeyCode key) {
    input().QueueKey(key, true);
    tw.Step();
    input().QueueKey(key, false);
    tw.Step();
  }
};

TEST(ControlsScreen, OpensOnItsButtonAndListsTheContextsRows) {
  ScreenFixture f;
  ASSERT_NE(f.screen, nullptr);
  f.tw.Step();
  EXPECT_FALSE(f.screen->isOpen());
  f.Press(KeyCode::F2);
  ASSERT_TRUE(f.screen->isOpen());
  EXPECT_EQ(f.screen->slots(), f.input().bindings().Slots("foot"));
  EXPECT_EQ(f.screen->list->transform()->childCount(), f.screen->slots().size() + 1);  // the rows and the template
  EXPECT_EQ(f.screen->BindingText(f.Row("Sprint"), BindingDevice::Keyboard), "Left Shift / Right Shift");
  EXPECT_EQ(f.screen->BindingText(f.Row("Sprint"), BindingDevice::Pad), "Left stick click");
  // Sticks and the wheel are shown beside what can be bound.
  EXPECT_EQ(f.screen->BindingText(f.Row("Vertical -"), BindingDevice::Pad), "Left stick");
  EXPECT_EQ(f.screen->BindingText(f.Row("Mouse ScrollWheel +"), BindingDevice::Keyboard), "X / Mouse wheel");
  EXPECT_EQ(f.screen->BindingText(f.Row("Mouse ScrollWheel +"), BindingDevice::Pad), "RB");
  EXPECT_EQ(f.screen->BindingText(f.Row("Fire1"), BindingDevice::Pad), "Right trigger");
  f.screen->ShowContext("menu");
  EXPECT_EQ(f.screen->slots(), (std::vector<BindingSlot>{{"Submit"}, {"Cancel"}}));
  EXPECT_EQ(f.screen->contextTitle->text, "CONTROLS - MENUS");
  f.screen->NextContext();  // menus wrap round to on foot
  EXPECT_EQ(f.screen->context, "foot");
  f.tw.Step(2);  // the rows of the menus context are gone at the end of the frame
  EXPECT_EQ(f.screen->list->transform()->childCount(), f.screen->slots().size() + 1);
  f.Press(KeyCode::Escape);  // "Cancel" goes back
  EXPECT_FALSE(f.screen->isOpen());
}

TEST(ControlsScreen, TheNextPressOfTheColumnsDeviceIsTakenAndSaved) {
  ScreenFixture f;
  f.screen->Open();
  int jump = f.Row("Jump");
  f.screen->StartRebind(jump, BindingDevice::Keyboard);
  EXPECT_EQ(f.screen->BindingText(jump, BindingDevice::Keyboard), "press...");
  DeviceEvent padX;
  padX.type = DeviceEvent::Type::PadButton;
  padX.code = static_cast<int>(GamepadButton::X);
  padX.down = true;
  f.input().devices().Queue(padX);
  f.tw.Step();
  EXPECT_TRUE(f.screen->waiting());  // a pad button is not for the keyboard column
  // J, held a while: taken as the binding, and no jump until it is pressed again.
  f.input().QueueKey(KeyCode::J, true);
  f.tw.Step();
  EXPECT_FALSE(f.screen->waiting());
  EXPECT_EQ(f.screen->BindingText(jump, BindingDevice::Keyboard), "J");
  for (int i = 0; i < 3; ++i) {
    f.tw.Step();
    EXPECT_FALSE(f.input().GetButton("Jump"));
  }
  f.input().QueueKey(KeyCode::J, false);
  f.tw.Step();
  EXPECT_EQ(PlayerPrefs::Settings().GetText("bind.foot.Jump", ""), "J PadA");
  f.input().QueueKey(KeyCode::J, true);
  f.tw.Step();
  EXPECT_TRUE(f.input().GetButtonDown("Jump"));
  EXPECT_TRUE(f.screen->isOpen());
}

TEST(ControlsScreen, EscapeCancelsAWaitWithoutClosingAndConflictsAreMarked) {
  ScreenFixture f;
  f.screen->Open();
  int fire3 = f.Row("Fire3");
  f.screen->StartRebind(fire3, BindingDevice::Keyboard);
  f.Press(KeyCode::Escape);
  EXPECT_FALSE(f.screen->waiting());
  EXPECT_TRUE(f.screen->isOpen());
  EXPECT_EQ(f.screen->BindingText(fire3, BindingDevice::Keyboard), "F / Middle mouse");
  EXPECT_FALSE(PlayerPrefs::Settings().Has("bind.foot.Fire3"));

  f.screen->StartRebind(fire3, BindingDevice::Keyboard);
  f.Press(KeyCode::Space);
  EXPECT_EQ(f.screen->LabelText(fire3), "Punch / shoot  (also Jump)");
  EXPECT_EQ(f.screen->LabelText(f.Row("Jump")), "Jump  (also Punch / shoot)");
  f.screen->ShowContext("menu");  // Space is free in a menu
  EXPECT_EQ(f.screen->LabelText(0), "Confirm");
  EXPECT_EQ(f.screen->LabelText(1), "Back");

  f.screen->RestoreDefaults();
  EXPECT_FALSE(PlayerPrefs::Settings().Has("bind.foot.Fire3"));
  EXPECT_TRUE(f.input().bindings().IsDefault("Fire3"));
}

TEST(ControlsScreen, PlaysFromThePadAlone) {
  ScreenFixture f;
  f.screen->Open();
  f.tw.Step();
  auto pad = [&](GamepadButton b) {
    for (bool down : {true, false}) {
      DeviceEvent e;
      e.type = DeviceEvent::Type::PadButton;
      e.code = static_cast<int>(b);
      e.down = down;
      f.input().devices().Queue(e);
      f.tw.Step();
    }
  };
  const int jump = f.Row("Jump");
  GameObject* row = f.screen->list->transform()->GetChild(jump + 1)->gameObject();  // after the template
  auto* padBinding = row->transform()->Find("Pad")->gameObject()->GetComponent<Button>();
  auto* keyBinding = row->transform()->Find("Key")->gameObject()->GetComponent<Button>();
  UiSystem& ui = UiSystem::Of(f.tw.world());
  ui.SetFocus(padBinding);

  // A picks the focused binding; the d-pad pressed next is taken, and moves the focus nowhere.
  pad(GamepadButton::A);
  ASSERT_TRUE(f.screen->waiting());
  pad(GamepadButton::DPadDown);
  EXPECT_FALSE(f.screen->waiting());
  EXPECT_EQ(f.screen->BindingText(jump, BindingDevice::Pad), "D-pad down");
  f.tw.Step();
  EXPECT_EQ(ui.focused(), padBinding);

  // A key wait picked with the pad: B cancels it and leaves the screen open; B again closes it.
  ui.SetFocus(keyBinding);
  pad(GamepadButton::A);
  ASSERT_TRUE(f.screen->waiting());
  EXPECT_NE(f.screen->status->text.find("pad B cancels"), std::string::npos);
  pad(GamepadButton::B);
  EXPECT_FALSE(f.screen->waiting());
  EXPECT_TRUE(f.screen->isOpen());
  EXPECT_EQ(f.screen->BindingText(jump, BindingDevice::Keyboard), "Space");
  f.tw.Step();
  EXPECT_TRUE(f.screen->panel->GetComponent<FocusGroup>()->enabled());
  pad(GamepadButton::B);
  EXPECT_FALSE(f.screen->isOpen());
}

}  // namespace
}  // namespace game

// The player's bindings: rebinding per slot and device, conflicts within a context, the stored
// text, and the options (hold or toggle, look sensitivity, invert Y).
#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/input/input_settings.h"
#include "engine/prefs/player_prefs.h"
#include "input_fixture.h"

namespace engine::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The few calls the input settings make of the desktop player's settings store.
struct TextStore {
  // Texts and numbers are kept apart: Has and Remove look at the texts only, so a number under the
  // same key is not seen by them.
  std::map<std::string, std::string> text;
  std::map<std::string, double> numbers;
  double GetNumber(const std::string& k, double fallback) const {
    auto it = numbers.find(k);
    return it == numbers.end() ? fallback : it->second;
  }
  std::string GetText(const std::string& k, const std::string& fallback) const {
    auto it = text.find(k);
    return it == text.end() ? fallback : it->second;
  }
  void SetText(const std::string& k, std::string v) { text[k] = std::move(v); }
  void Remove(const std::string& k) { text.erase(k); }
  bool Has(const std::string& k) const { return text.count(k) > 0; }
};

// Dereferences the parse result unchecked, so it is only for names that are known to parse.
InputControl Control(const char* name) { return *ParseControl(name); }

std::vector<std::string> Names(const std::vector<InputControl>& controls) {
  std::vector<std::string> out;
  for (const auto& c : controls) out.push_back(ControlName(c));
  return out;
}

class ShippedBindings : public ::testing::Test {
 protected:
  TestWorld tw{0.05f};
  // The members are built in this order because each draws on the one before: the world owns the
  // input system, and b refers to that system's own bindings, so a change through b is a change to
  // the live ones.
  InputSystem& input = InputSystem::Of(tw.world());  // content/input.json
  InputBindings& b = input.bindings();
};

TEST_F(ShippedBindings, NoContextHasAConflictThoughOneKeyServesTwoContexts) {
  for (const char* context : {"foot", "car", "menu"}) {
    SCOPED_TRACE(context);
    // Without this a context with no slots would pass, as the loop below would check nothing.
    ASSERT_FALSE(b.Slots(context).empty());
    for (const auto& slot : b.Slots(context)) EXPECT_THAT(b.ConflictsWith(context, slot), IsEmpty()) << SlotLabel(slot);
  }
  // Escape pauses on foot and goes back in a menu; pad A jumps and confirms.
  EXPECT_EQ(Names(b.Controls({"Pause"}, BindingDevice::Keyboard)), std::vector<std::string>{"Escape"});
  EXPECT_EQ(Names(b.Controls({"Cancel"}, BindingDevice::Keyboard)), std::vector<std::string>{"Escape"});
  EXPECT_EQ(Names(b.Controls({"Submit"}, BindingDevice::Pad)), std::vector<std::string>{"PadA"});
}

TEST_F(ShippedBindings, EveryButtonAndKeyedAxisHasARowAndAHome) {
  // The two directions of an axis are separate slots under one name, and a name may appear in
  // several contexts; the set folds them together.
  std::set<std::string> listed;
  for (const auto& c : b.current().contexts())
    for (const auto& slot : b.Slots(c.name)) listed.insert(slot.name);
  for (const auto& button : b.current().buttons()) EXPECT_TRUE(listed.count(button.name)) << button.name;
  for (const auto& axis : b.current().axes()) {
    if (axis.positive.empty() && axis.negative.empty()) continue;  // sticks and mouse only
    EXPECT_TRUE(listed.count(axis.name)) << axis.name;
  }
  // A key is made of "bind.", the home context and the name, so UpDown is stored under car
  // although other axes belong elsewhere.
  EXPECT_EQ(b.StorageKey("Jump"), "bind.foot.Jump");
  EXPECT_EQ(b.StorageKey("UpDown"), "bind.car.UpDown");
  EXPECT_EQ(b.StorageKey("Submit"), "bind.menu.Submit");
}

TEST_F(ShippedBindings, AConflictIsShownOnlyWithinItsContext) {
  b.Rebind({"Fire3"}, Control("Space"));
  // A clash is reported from both sides: Fire3 names Jump and Jump names Fire3.
  EXPECT_THAT(b.ConflictsWith("foot", {"Fire3"}), ElementsAre(BindingSlot{"Jump"}));
  EXPECT_THAT(b.ConflictsWith("foot", {"Jump"}), ElementsAre(BindingSlot{"Fire3"}));
  b.Rebind({"Submit"}, Control("Space"));  // Jump is not used in a menu
  EXPECT_THAT(b.ConflictsWith("menu", {"Submit"}), IsEmpty());
  b.Rebind({"Horizontal", BindingPart::Positive}, Control("PadB"));  // Crouch's pad button
  EXPECT_THAT(b.ConflictsWith("foot", {"Horizontal", BindingPart::Positive}), ElementsAre(BindingSlot{"Crouch"}));
  // The same slot is listed on foot and in the car, but Crouch shares only the first, so one
  // binding can clash in one context and be fine in the other.
  EXPECT_THAT(b.ConflictsWith("car", {"Horizontal", BindingPart::Positive}), IsEmpty());
}

TEST_F(ShippedBindings, ARemappedKeyDrivesTheButtonAndThePadStays) {
  // Space goes down here and stays down across the rebinding, so the change happens while the
  // button is held.
  input.QueueKey(KeyCode::Space, true);
  tw.Step();
  ASSERT_TRUE(input.GetButton("Jump"));
  b.Rebind({"Jump"}, Control("J"));
  // Rebinding edits the table of controls; applying it before the step is what this test relies on
  // to have the button read J.
  input.ApplyBindings();
  tw.Step();
  EXPECT_FALSE(input.GetButton("Jump"));  // Space no longer jumps
  // The key is still physically down, yet the button ends with a proper release, so code waiting
  // for the up edge is not left hanging.
  EXPECT_TRUE(input.GetButtonUp("Jump"));
  // Space is let go in the same frame as J goes down; since Space no longer counts, the press seen
  // below can only come from J.
  input.QueueKey(KeyCode::Space, false);
  input.QueueKey(KeyCode::J, true);
  tw.Step();
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  EXPECT_TRUE(input.VirtualGetButtonDown("Jump"));  // the on-screen layer reads it too
  EXPECT_EQ(Names(b.Controls({"Jump"}, BindingDevice::Pad)), std::vector<std::string>{"PadA"});
  // Only the controls of the new one's device are replaced: J takes the place of Space and PadA
  // stays.
  EXPECT_EQ(b.Text("Jump"), "J PadA");

  // An axis direction: the keys change, the stick stays.
  b.Rebind({"Horizontal", BindingPart::Positive}, Control("L"));
  input.ApplyBindings();
  input.QueueKey(KeyCode::L, true);
  tw.Step();
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
  // L replaces the whole key list of the positive direction, while the negative direction keeps
  // both of its keys.
  EXPECT_EQ(b.Text("Horizontal"), "negative: A LeftArrow; positive: L");
  input.QueueKey(KeyCode::L, false);
  // L has been released, so the full left push of the stick is the only thing moving the axis,
  // which proves the stick outlived the rebinding.
  input.HandleEvent(PadAxis(0, SDL_CONTROLLER_AXIS_LEFTX, -32767));
  tw.Step();
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);

  b.RestoreDefaults();
  EXPECT_TRUE(b.IsDefault("Jump"));
  EXPECT_TRUE(b.IsDefault("Horizontal"));
}

TEST_F(ShippedBindings, StoredTextRoundTripsAndBadTextChangesNothing) {
  struct Case {
    const char* name;
    const char* text;
    const char* readBack;  // null: refused
  };
  // The text read back is the tidy form, not the text given: names get their usual spelling,
  // spaces shrink to one and negative comes before positive. A text for an axis replaces both
  // directions, so "negative: H" leaves positive unbound and does not keep its default keys.
  const Case cases[] = {
      {"Jump", "J PadY", "J PadY"},
      {"Jump", "  j   PadY ", "J PadY"},  // key names ignore case; spaces are loose
      {"Jump", "", ""},                   // unbound
      {"Fire1", "Mouse1 PadRT", "Mouse1 PadRT"},
      {"Horizontal", "positive: K; negative: H", "negative: H; positive: K"},
      {"Horizontal", "negative: H", "negative: H; positive: "},
      {"Jump", "J Banana", nullptr},
      {"Jump", "MouseX", nullptr},  // movement is no button
      {"Horizontal", "left: H", nullptr},
      {"Nothing", "J", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " <- '" + c.text + "'");
    // Each case starts from the defaults, as an accepted one has changed the bindings.
    b.RestoreDefaults();
    std::string before = b.Text(c.name);
    if (c.readBack) {
      b.SetText(c.name, c.text);
      EXPECT_EQ(b.Text(c.name), c.readBack);
      // A second set built from the same defaults reads the tidy text and must give it back
      // unchanged, so saving and loading repeatedly cannot make it drift.
      InputBindings again(b.defaults());
      again.SetText(c.name, b.Text(c.name));
      EXPECT_EQ(again.Text(c.name), c.readBack);
    } else {
      EXPECT_THROW(b.SetText(c.name, c.text), DataError);
      // "J Banana" begins with a good name, so this also shows that the good part is not applied
      // when a later one is refused.
      EXPECT_EQ(b.Text(c.name), before);
    }
  }
}

TEST_F(ShippedBindings, SavedBindingsComeBackAndAnUnreadableOneIsKept) {
  TextStore store;
  b.Rebind({"Jump"}, Control("J"));
  b.Rebind({"Submit"}, Control("PadX"));
  SaveBindings(store, b);
  // The whole map is compared, so this also checks that bindings still at their default are not
  // written. Each stored text holds the full list for both devices, not just the changed control.
  EXPECT_EQ(store.text, (std::map<std::string, std::string>{{"bind.foot.Jump", "J PadA"},
                                                           {"bind.menu.Submit", "Return KeypadEnter PadX"}}));
  store.text["bind.foot.Crouch"] = "Banana";
  // Cleared so that the message looked for below must come from this load.
  LogSink::Clear();
  InputBindings fresh(b.defaults());
  LoadBindings(store, fresh);
  EXPECT_EQ(fresh.Text("Jump"), "J PadA");
  EXPECT_EQ(fresh.Text("Submit"), "Return KeypadEnter PadX");
  // A bad entry costs only its own binding, which falls back to the default; the good entries
  // around it are still taken.
  EXPECT_TRUE(fresh.IsDefault("Crouch"));
  EXPECT_THAT(LogSink::Texts(), Contains(HasSubstr("'bind.foot.Crouch': binding 'Crouch': unknown control 'Banana'")));
  // Changing another binding keeps the unreadable one as it was.
  fresh.Rebind({"Jump"}, Control("K"));
  // Saves one name only. Saving everything would find Crouch at its default and remove its entry,
  // as the end of this test shows.
  SaveBinding(store, fresh, "Jump");
  EXPECT_EQ(store.text["bind.foot.Crouch"], "Banana");
  EXPECT_EQ(store.text["bind.foot.Jump"], "K PadA");

  fresh.RestoreDefaults();
  // The unreadable entry goes too: Crouch stands at its default, and a full save clears the keys
  // of such bindings.
  SaveBindings(store, fresh);  // the defaults leave nothing behind
  EXPECT_THAT(store.text, IsEmpty());
}

TEST_F(ShippedBindings, TheNextPressIsTakenAsTheNewControl) {
  tw.Step();
  EXPECT_FALSE(input.PressedControl());
  input.HandleEvent(PadButton(0, SDL_CONTROLLER_BUTTON_Y, true));
  tw.Step();
  ASSERT_TRUE(input.PressedControl());
  EXPECT_EQ(ControlName(*input.PressedControl()), "PadY");
  tw.Step();
  EXPECT_FALSE(input.PressedControl());  // held is not pressed
  // PadY is still held at this point, but only the control that went down in this frame is
  // reported.
  input.QueueMouseButton(1, true);
  tw.Step();
  EXPECT_EQ(ControlName(*input.PressedControl()), "Mouse1");
}

TEST_F(ShippedBindings, TheInputSystemFollowsTheDesktopSettings) {
  SettingsStore& settings = PlayerPrefs::Settings();
  settings.SetText("bind.foot.Jump", "J");
  settings.SetNumber("input.sprintMode", 1);
  // One step is enough for the system to pick up both changes from the store, with no call to
  // apply them.
  tw.Step();
  EXPECT_EQ(b.Text("Jump"), "J");
  EXPECT_TRUE(input.options().sprintToggle);
  input.QueueKey(KeyCode::J, true);
  tw.Step();
  EXPECT_TRUE(input.GetButtonDown("Jump"));

  b.Rebind({"Crouch"}, Control("X"));
  input.ApplyBindings();
  // Writes the current text of this one binding under its storage key, pad button included.
  input.SaveBinding("Crouch");
  EXPECT_EQ(settings.GetText("bind.foot.Crouch", ""), "X PadB");
  b.RestoreDefaults();
  input.SaveBindings();
  EXPECT_FALSE(settings.Has("bind.foot.Jump"));
  EXPECT_FALSE(settings.Has("bind.foot.Crouch"));
  // The next step must not bring J back; the stored key was removed above, so the defaults last.
  tw.Step();
  EXPECT_TRUE(b.IsDefault("Jump"));
}

// ---- options

TEST_F(InputTest, ToggleLatchesAButtonAndHoldFollowsIt) {
  // Plays the same six frames of key input in either mode and returns one letter per frame, S
  // while Sprint reads as held.
  auto sprintFrames = [&](bool toggle) {
    InputOptions o;
    o.sprintToggle = toggle;
    input.SetOptions(o);
    std::string seen;
    // Press, let go, wait, press again, let go.
    const bool keys[] = {true, false, false, true, false, false};
    for (bool down : keys) {
      input.QueueKey(KeyCode::LeftShift, down);
      Step();
      seen += input.GetButton("Sprint") ? 'S' : '.';
    }
    return seen;
  };
  // Holding follows the key, which is down in frames 1 and 4 only.
  EXPECT_EQ(sprintFrames(false), "S..S..");
  // With the toggle, the press in frame 1 latches the button and the one in frame 4 frees it; the
  // releases change nothing. The run ends unlatched, so the steps below start clean.
  EXPECT_EQ(sprintFrames(true), "SSS...");
  // Back to hold while latched: it lets go.
  input.SetOptions(InputOptions{.sprintToggle = true});
  input.QueueKey(KeyCode::LeftShift, true);
  Step();
  input.QueueKey(KeyCode::LeftShift, false);
  Step();
  ASSERT_TRUE(input.GetButton("Sprint"));
  // The key is already up, so the latch alone was holding the button; changing the mode has to
  // drop it and still give a release edge.
  input.SetOptions(InputOptions{});
  Step();
  EXPECT_FALSE(input.GetButton("Sprint"));
  EXPECT_TRUE(input.GetButtonUp("Sprint"));
}

TEST(InputOptionsTest, LookSensitivityAndInvertYReachTheLookAxesOnly) {
  TestWorld tw{0.05f};
  InputSystem& input = InputSystem::Of(tw.world());
  // Feeds the same mouse motion and a fully pushed left stick under the given options, and returns
  // both look axes and Horizontal. Horizontal is the control value: it must read 1 whatever the
  // look options are.
  auto look = [&](const InputOptions& o) {
    input.SetOptions(o);
    input.QueueMouseMotion(Vec2(100, 100), Vec2(10, -20));  // right and up
    input.HandleEvent(PadAxis(0, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    tw.Step();
    std::vector<float> v{input.GetAxis("Mouse X"), input.GetAxis("Mouse Y"), input.GetAxis("Horizontal")};
    tw.Step();  // the mouse is still again
    return v;
  };
  using ::testing::FloatEq;
  // The motion of 10 and -20 reads as 1 and 2: a tenth of it, with y turned round because window
  // coordinates grow downward.
  EXPECT_THAT(look({}), ElementsAre(FloatEq(1), FloatEq(2), FloatEq(1)));
  EXPECT_THAT(look({.mouseSensitivity = 2}), ElementsAre(FloatEq(2), FloatEq(4), FloatEq(1)));
  EXPECT_THAT(look({.invertY = true}), ElementsAre(FloatEq(1), FloatEq(-2), FloatEq(1)));

  input.SetOptions({.stickSensitivity = 0.5f, .invertY = true});
  input.HandleEvent(PadAxis(0, SDL_CONTROLLER_AXIS_RIGHTY, -32767));  // stick up
  tw.Step();
  // A held stick is a speed, so each frame adds its share: the frame time of 0.05 over kLookFrame.
  // Half sensitivity gives the 0.5, and inversion turns the upward push negative.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -0.5f * 0.05f / NamedInput::kLookFrame);
}

TEST(InputOptionsTest, AStickHeldOnALookAxisTurnsAsFarPerSecondAtAnyFrameRate) {
  float turned[2];
  const float frameTimes[2] = {1.0f / 20, 1.0f / 60};
  for (int i = 0; i < 2; ++i) {
    TestWorld tw{frameTimes[i]};
    InputSystem& input = InputSystem::Of(tw.world());
    input.HandleEvent(PadAxis(0, SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    turned[i] = 0;
    // Runs for one second: 20 steps at 1/20 and 60 at 1/60. Rounding matters, since the division
    // in floats may land just under the whole number and a plain cast would drop a frame.
    for (int f = 0; f < static_cast<int>(std::lround(1 / frameTimes[i])); ++f) {
      tw.Step();
      turned[i] += input.GetAxis("Mouse X");
    }
  }
  // Twenty frames of 0.05 / kLookFrame add up to 1 / kLookFrame, and the 60 shorter frames must
  // come to the same turn.
  EXPECT_NEAR(turned[0], 1 / NamedInput::kLookFrame, 0.05f);
  EXPECT_NEAR(turned[1], turned[0], 0.05f);
}

TEST(InputOptionsTest, ReadFromTheSettingsWithNonsenseAsTheDefault) {
  TextStore store;
  EXPECT_EQ(ReadInputOptions(store), InputOptions{});
  // The store holds switches as numbers: 1 is on or toggle, 0 is off or hold. The negative stick
  // sensitivity is the nonsense value, and it alone falls back to its default of 1.
  store.numbers = {{"input.mouseSensitivity", 2.5}, {"input.stickSensitivity", -1}, {"input.invertY", 1},
                   {"input.sprintMode", 1}, {"input.crouchMode", 0}};
  InputOptions o = ReadInputOptions(store);
  EXPECT_FLOAT_EQ(o.mouseSensitivity, 2.5f);
  EXPECT_FLOAT_EQ(o.stickSensitivity, 1.0f);
  EXPECT_TRUE(o.invertY);
  EXPECT_TRUE(o.sprintToggle);
  EXPECT_FALSE(o.crouchToggle);
}

TEST(InputMapContextsTest, AContextNamingNothingKnownIsRefused) {
  // In turn: a context listing a button that is not declared, a context that is text and not a
  // list, a look value that is not accepted, and a label that is not text.
  const char* bad[] = {
      R"({"buttons": {"Jump": ["Space"]}, "contexts": {"foot": ["Jump", "Fly"]}})",
      R"({"buttons": {"Jump": ["Space"]}, "contexts": {"foot": "Jump"}})",
      R"({"axes": {"Mouse Y": {"look": "z"}}})",
      R"({"buttons": {"Jump": ["Space"]}, "labels": {"Jump": 5}})",
  };
  for (const char* text : bad) EXPECT_THROW(InputMap::Parse(text, "m.json"), DataError) << text;
  InputMap ok = InputMap::Parse(R"({"buttons": {"Jump": ["Space"]}, "contexts": {"foot": ["Jump"]}})", "m.json");
  ASSERT_EQ(ok.contexts().size(), 1u);
  EXPECT_EQ(ok.HomeContext("Jump")->name, "foot");
  InputMap labelled = InputMap::Parse(R"({"axes": {"Vertical": {"positive": ["W"]}}, "labels": {"Vertical +": "Forward"}})", "m.json");
  EXPECT_EQ(labelled.Label("Vertical +"), "Forward");
  // A name with no label of its own is shown as it is. Each direction of an axis is labelled
  // separately, by the axis name with a plus or minus.
  EXPECT_EQ(labelled.Label("Vertical -"), "Vertical -");
}

}  // namespace
}  // namespace engine::testing

// The mapping file: its format errors, and the shipped desktop mapping.
#include <gmock/gmock.h>

#include "engine/data/content.h"
#include "input_fixture.h"

namespace engine::testing {
namespace {

using ::testing::HasSubstr;

TEST(InputMapParse, BadFilesNameTheEntry) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Messages are matched by a part, so rows that leave out the file name check only the wording
  // after it. Misspelt fields such as "snapp" and "scal" are refused, not skipped, so a typing
  // error cannot silently leave a default in force. 1e39 parses as a double but does not fit a
  // float, so the entry is named; 1e400 fits no double and is refused in parsing, with a line
  // number.
  const Case cases[] = {
      {"{", "m.json: not valid JSON"},
      {R"({"axis": {}})", "m.json: 'axis': unknown section"},
      {R"({"axes": {"H": {"positive": ["Dee"]}}})", "m.json: axis 'H', \"positive\": unknown control 'Dee'"},
      {R"({"axes": {"H": {"analog": ["Space"]}}})", "'Space' is not an analog control"},
      {R"({"axes": {"H": {"gravity": -1}}})", "axis 'H', \"gravity\": must be at least"},
      {R"({"axes": {"H": {"deadZone": 1}}})", "must be below 1"},
      {R"({"axes": {"H": {"gravity": 1e39}}})", "axis 'H', \"gravity\": the number 1e+39 is out of range"},
      {R"({"axes": {"H": {"analog": [{"control": "PadLeftX", "scale": -1e300}]}}})", "\"scale\" is out of range"},
      {R"({"axes": {"H": {"sensitivity": 1e400}}})", "m.json:1:"},
      {R"({"buttons": {"Jump": [5]}})", "button 'Jump': expected a control name"},
      {R"({"axes": {"H": {"snapp": true}}})", "axis 'H': unknown field 'snapp'"},
      {R"({"buttons": {"Jump": "Space"}})", "button 'Jump': expected a list of controls"},
      {R"({"buttons": {"Jump": [{"control": "Space", "scal": 2}]}})", "unknown field 'scal'"},
      {R"({"buttons": {"Jump": ["Space"]}, "virtual": {"Hop": "Jmup"}})", "virtual 'Hop': no desktop axis or button named 'Jmup'"},
  };
  for (const auto& c : cases) {
    try {
      InputMap::Parse(c.json, "m.json");
      // Reached only when the parse did not throw, which for these texts is itself the failure.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const DataError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.json;
    }
  }
}

TEST(InputMapParse, BrokenMappingLeavesTheGameRunning) {
  // The system keeps an empty mapping and the on-screen layer keeps working.
  TestWorld tw;
  InputSystem& input = InputSystem::Of(tw.world());
  // Replaces the shipped mapping with one that has no axes or buttons, as after a file that could
  // not be used.
  input.SetMap(InputMap{});
  VirtualInput::SetButtonDown("Jump");
  tw.Step();
  EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
  // The desktop side has no Jump now and must answer false; the on-screen press does not leak into
  // it.
  EXPECT_FALSE(Input::GetButton("Jump"));
}

// The shipped mapping: what a player would try first.
TEST(ControlDisplayName, NamesControlsAsThePlayerKnowsThem) {
  // Mouse buttons are numbered from zero in the mapping but from one for the player, so Mouse4 is
  // shown as "Mouse 5", while the first three have names of their own. The minus of "-PadLeftY" is
  // a matter of direction and is not shown.
  const std::pair<const char*, const char*> cases[] = {
      {"W", "W"},           {"LeftShift", "Left Shift"}, {"DownArrow", "Down Arrow"}, {"Alpha7", "7"},
      {"F11", "F11"},       {"Keypad0", "Keypad 0"},     {"Mouse0", "Left mouse"},   {"Mouse2", "Middle mouse"},
      {"Mouse4", "Mouse 5"}, {"MouseWheel", "Mouse wheel"}, {"PadA", "A"},          {"PadLS", "Left stick click"},
      {"PadLB", "LB"},      {"PadUp", "D-pad up"},       {"PadRT", "Right trigger"}, {"-PadLeftY", "Left stick"},
  };
  for (auto [name, shown] : cases) {
    std::optional<InputControl> c = ParseControl(name);
    // An assert, as the next line dereferences the result.
    ASSERT_TRUE(c) << name;
    EXPECT_EQ(ControlDisplayName(*c), shown) << name;
  }
}

class ShippedMapping : public ::testing::Test {
 protected:
  TestWorld tw;
  InputSystem& input = InputSystem::Of(tw.world());  // loads content/input.json
};

TEST_F(ShippedMapping, KeysAndMouseButtons) {
  struct Case {
    KeyCode key;  // None: mouse button `mouse`
    int mouse;
    const char* button;
  };
  // In rows with a key the mouse number is ignored; only the rows with None use it, so 0 there
  // means the left button.
  const Case cases[] = {
      {KeyCode::Space, 0, "Jump"},           {KeyCode::LeftShift, 0, "Sprint"},
      {KeyCode::E, 0, "VehicleInteraction"}, {KeyCode::C, 0, "Crouch"},
      {KeyCode::F, 0, "Fire3"},              {KeyCode::Return, 0, "Submit"},
      {KeyCode::Escape, 0, "Cancel"},        {KeyCode::None, 0, "Fire1"},
      {KeyCode::None, 1, "Fire2"},
  };
  for (const auto& c : cases) {
    if (c.key != KeyCode::None) input.QueueKey(c.key, true);
    else input.QueueMouseButton(c.mouse, true);
    tw.Step();
    EXPECT_TRUE(Input::GetButtonDown(c.button)) << c.button;
    if (c.key != KeyCode::None) input.QueueKey(c.key, false);
    else input.QueueMouseButton(c.mouse, false);
    // The release gets a step of its own, so that each case begins with its button up and the next
    // press is a fresh edge.
    tw.Step();
  }
}

TEST_F(ShippedMapping, MovementKeys) {
  struct Case {
    KeyCode key;
    const char* axis;
    float raw;
  };
  const Case cases[] = {
      {KeyCode::W, "Vertical", 1},     {KeyCode::S, "Vertical", -1},         {KeyCode::A, "Horizontal", -1},
      {KeyCode::D, "Horizontal", 1},   {KeyCode::UpArrow, "Vertical", 1},    {KeyCode::LeftArrow, "Horizontal", -1},
      {KeyCode::R, "UpDown", 1},       {KeyCode::Q, "UpDown", -1},
  };
  for (const auto& c : cases) {
    input.QueueKey(c.key, true);
    tw.Step();
    // The raw value jumps straight to -1 or 1, so one step after the press is enough and no easing
    // has to be waited for.
    EXPECT_EQ(Input::GetAxisRaw(c.axis), c.raw) << KeyCodeName(c.key);
    input.QueueKey(c.key, false);
    // Several rows drive the same axis in opposite directions; the extra steps let it come to rest
    // before the next key.
    tw.Step(20);
  }
}

TEST_F(ShippedMapping, GamepadLayout) {
  struct Case {
    SDL_GameControllerButton button;
    const char* name;
  };
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_A, "Jump"},
                        {SDL_CONTROLLER_BUTTON_B, "Crouch"},
                        {SDL_CONTROLLER_BUTTON_X, "Fire3"},
                        {SDL_CONTROLLER_BUTTON_Y, "VehicleInteraction"}};
  for (const auto& c : cases) {
    input.HandleEvent(PadButton(0, c.button, true));
    tw.Step();
    EXPECT_TRUE(Input::GetButtonDown(c.name)) << c.name;
    input.HandleEvent(PadButton(0, c.button, false));
    tw.Step();
  }
  // These two are sent together and read after a single step, as neither is a plain
  // button-to-button row: the shoulder drives an axis and the trigger, an axis, has to act as a
  // button.
  input.HandleEvent(PadButton(0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true));
  input.HandleEvent(PadAxis(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
  tw.Step();
  EXPECT_GT(VirtualInput::GetAxis("Mouse ScrollWheel"), 0.0f);  // next weapon
  EXPECT_TRUE(Input::GetButton("Fire1"));
  // 32767 is the largest value SDL reports for an axis, so a full pull must come out as exactly 1.
  EXPECT_FLOAT_EQ(Input::GetAxis("Right Trigger"), 1.0f);
}

TEST_F(ShippedMapping, HasEveryNameTheGameReads) {
  // Axes and buttons are looked up by text, so a name lost from the mapping file would not stop
  // the build; this is where it shows.
  for (const char* axis : {"Horizontal", "Vertical", "UpDown", "Mouse X", "Mouse Y", "Mouse ScrollWheel"})
    EXPECT_NE(input.map().FindAxis(axis), nullptr) << axis;
  for (const char* button : {"Jump", "Fire1", "Fire2", "Fire3", "Sprint", "VehicleInteraction", "Submit", "Cancel"})
    EXPECT_NE(input.map().FindButton(button), nullptr) << button;
  // The on-screen joysticks have names of their own, and each must lead to the desktop axis of the
  // same direction.
  EXPECT_EQ(input.map().VirtualFeed("HorizontalJoystick"), "Horizontal");
  EXPECT_EQ(input.map().VirtualFeed("VerticalJoystick"), "Vertical");
}

}  // namespace
}  // namespace engine::testing

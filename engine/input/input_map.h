#pragma once
// The desktop mapping: which keys, mouse buttons and pad controls make up each named axis
// and button ("Horizontal", "Jump", ...). Loaded from content/input.json; the format is in
// docs/controls.md.
#include <map>

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class MouseAxis { X, Y, WheelX, WheelY };  // X right, Y up; pixels or wheel notches per frame

// One physical control: a key, a mouse button or axis, a pad button or axis.
struct InputControl {
  enum class Kind { Key, MouseButton, MouseAxis, GamepadButton, GamepadAxis };
  Kind kind = Kind::Key;
  int code = 0;           // KeyCode, mouse button 0..4, MouseAxis, GamepadButton or GamepadAxis
  bool inverted = false;  // "-PadLeftY": the value negated
  float scale = 1;        // analog values are multiplied by it

  bool analog() const { return kind == Kind::MouseAxis || kind == Kind::GamepadAxis; }
};

// "W", "Space", "Mouse0".."Mouse4", "MouseX", "MouseY", "MouseWheel", "MouseWheelX", "PadA",
// "PadLeftX", "PadRT"...; a leading '-' inverts. Empty for an unknown name.
std::optional<InputControl> ParseControl(std::string_view name);
std::string ControlName(const InputControl& control);
// What the player reads for a control: "Left Shift", "Left mouse", "Mouse wheel", "A",
// "Right trigger", "Left stick" (a stick's two axes read the same).
std::string ControlDisplayName(const InputControl& control);

// Camera look axes take the player's look sensitivity; a Y look axis also the invert choice.
enum class LookAxis { None, X, Y };

struct AxisBinding {
  std::string name;
  std::vector<InputControl> positive;  // digital controls pushing towards +1
  std::vector<InputControl> negative;  // digital controls pushing towards -1
  std::vector<InputControl> analog;    // mouse and pad axes, taken as they are (after dead zone)
  float gravity = 3;      // units per second back to 0 when no digital control is held
  float sensitivity = 3;  // units per second towards the target while one is held
  bool snap = true;       // jump to 0 first when the opposite direction is pressed
  float deadZone = 0.19f; // pad axis values below it read 0; the rest is rescaled to 0..1
  LookAxis look = LookAxis::None;
};

struct ButtonBinding {
  std::string name;
  std::vector<InputControl> controls;  // any of them held holds the button
};

// The axes and buttons one situation of play uses ("foot", "car", "menu"): a control bound to
// two names of one context is a conflict, while one control may serve two contexts.
struct InputContext {
  std::string name;
  std::vector<std::string> names;
};

class InputMap {
 public:
  // Throws DataError naming the file and the entry for anything it does not understand.
  static InputMap Parse(const std::string& jsonText, const std::string& fileName);
  static InputMap Load(const std::string& contentPath = "input.json");

  const AxisBinding* FindAxis(std::string_view name) const;
  const ButtonBinding* FindButton(std::string_view name) const;
  const std::vector<AxisBinding>& axes() const { return axes_; }
  const std::vector<ButtonBinding>& buttons() const { return buttons_; }
  // The desktop axis or button that also feeds the on-screen one of this name: the "virtual"
  // table of the file, else the same name.
  // Refers into the table or to `virtualName` itself.
  std::string_view VirtualFeed(std::string_view virtualName) const;
  const std::map<std::string, std::string, std::less<>>& virtualFeeds() const { return virtualFeeds_; }
  const std::vector<InputContext>& contexts() const { return contexts_; }
  // What the player reads for a row of the controls screen ("Jump", "Horizontal +"): the
  // "labels" table of the file, else `row` itself.
  std::string Label(const std::string& row) const;
  // The first context that lists the name; null when none does.
  const InputContext* HomeContext(std::string_view name) const;
  AxisBinding* FindAxis(std::string_view name);
  ButtonBinding* FindButton(std::string_view name);

  void AddAxis(AxisBinding axis);
  void AddButton(ButtonBinding button);

 private:
  static InputMap Read(const nlohmann::ordered_json& doc, const std::string& fileName);
  std::vector<AxisBinding> axes_;
  std::vector<ButtonBinding> buttons_;
  std::map<std::string, std::string, std::less<>> virtualFeeds_;
  std::vector<InputContext> contexts_;
  std::map<std::string, std::string, std::less<>> labels_;
};

}  // namespace engine

/*
 * Turns the JSON text of the controls mapping into an InputMap, answers lookups on it, and
 * translates single controls between file names, codes and the words a player reads. Load fetches
 * the text, Parse makes a JSON document of it, and Read walks the sections, sending each control
 * through ReadControls, ReadControl and ParseControl. Read throws DataError for what it refuses,
 * so its caller gets a complete map or none. The lookups afterwards search only the members that
 * Read and the Add methods filled.
 */
#include "engine/input/input_map.h"

#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/data/content.h"
#include "engine/data/scene_builder.h"
#include "engine/input/gamepad.h"
#include "engine/input/key_code.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// One table serves both directions: ParseControl goes from name to axis, ControlName from axis to
// name. A new MouseAxis value needs a row here before the file can use it.
struct MouseAxisName {
  const char* name;
  MouseAxis axis;
};
constexpr MouseAxisName kMouseAxes[] = {
    {"MouseX", MouseAxis::X}, {"MouseY", MouseAxis::Y}, {"MouseWheel", MouseAxis::WheelY},
    {"MouseWheelX", MouseAxis::WheelX}};

// Never returns, so callers go on as if the check had passed. A message reads like "input.json:
// axis 'Horizontal': defined twice".
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
  throw DataError(file + ": " + where + ": " + what);
}

// Takes the short form "W" or the long form {"control": "PadLeftX", "scale": 0.5}; the short form
// keeps a scale of 1.
InputControl ReadControl(const Json& j, const std::string& file, const std::string& where) {
  std::string name;
  float scale = 1;
  if (j.is_string()) {
    name = j.get<std::string>();
  } else if (j.is_object()) {
    // Unknown keys are refused so that a misspelt "scale" is reported instead of silently leaving
    // the scale at 1.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "control" && it.key() != "scale") Fail(file, where, "unknown field '" + it.key() + "'");
    // The contains test must come before the subscript: j is const, and the const operator[] of
    // nlohmann needs a key that exists.
    if (!j.contains("control") || !j["control"].is_string()) Fail(file, where, "a control object needs a \"control\" name");
    name = j["control"].get<std::string>();
    if (j.contains("scale")) {
      if (!j["scale"].is_number()) Fail(file, where, "\"scale\" must be a number");
      scale = j["scale"].get<float>();
      // A number that fits a double can still overflow a float: 1e39 is valid JSON but becomes
      // infinity here.
      if (!std::isfinite(scale)) Fail(file, where, "\"scale\" is out of range");
    }
  } else {
    Fail(file, where, "expected a control name or {\"control\": ..., \"scale\": ...}");
  }
  auto c = ParseControl(name);
  if (!c) Fail(file, where, "unknown control '" + name + "'");
  // ParseControl sees only the name and its leading '-', so the scale is added afterwards. A
  // negative scale is accepted and stays apart from the inverted flag.
  c->scale = scale;
  return *c;
}

// With `analog` set only mouse and pad axes pass; without it any control does, so a pad axis may
// also be listed under a button. An empty list gives an empty vector.
std::vector<InputControl> ReadControls(const Json& j, const std::string& file, const std::string& where,
                                       bool analog) {
  if (!j.is_array()) Fail(file, where, "expected a list of controls");
  std::vector<InputControl> out;
  for (const auto& item : j) {
    InputControl c = ReadControl(item, file, where);
    if (analog && !c.analog())
      Fail(file, where, "'" + ControlName(c) + "' is not an analog control (a mouse or pad axis)");
    out.push_back(c);
  }
  return out;
}

float ReadNumber(const Json& j, const std::string& file, const std::string& where, float lo) {
  if (!j.is_number()) Fail(file, where, "expected a number");
  float v = j.get<float>();
  // Tested before the lower bound, because infinity would pass `v >= lo`. The bound itself is
  // allowed.
  if (!std::isfinite(v)) Fail(file, where, "the number " + j.dump() + " is out of range");
  if (!(v >= lo)) Fail(file, where, "must be at least " + std::to_string(lo));
  return v;
}

}  // namespace

// Tries one kind of control after another and returns at the first match, keys last. That order
// would decide if two kinds ever shared a name.
std::optional<InputControl> ParseControl(std::string_view name) {
  InputControl c;
  // "-MouseY" sets inverted and leaves "MouseY" to look up. The flag is taken for every kind of
  // control, not just for axes.
  if (!name.empty() && name[0] == '-') {
    c.inverted = true;
    name.remove_prefix(1);
  }
  // "Mouse3" gives code 3. "MouseX" has six characters as well, but 'X' is not within '0' to '4',
  // so it goes on to the axis table.
  if (name.size() == 6 && name.substr(0, 5) == "Mouse" && name[5] >= '0' && name[5] <= '4') {
    c.kind = InputControl::Kind::MouseButton;
    c.code = name[5] - '0';
    return c;
  }
  for (const auto& m : kMouseAxes)
    if (name == m.name) {
      c.kind = InputControl::Kind::MouseAxis;
      c.code = static_cast<int>(m.axis);
      return c;
    }
  if (auto b = GamepadButtonFromName(name)) {
    c.kind = InputControl::Kind::GamepadButton;
    c.code = static_cast<int>(*b);
    return c;
  }
  if (auto a = GamepadAxisFromName(name)) {
    c.kind = InputControl::Kind::GamepadAxis;
    c.code = static_cast<int>(*a);
    return c;
  }
  if (auto k = KeyCodeFromName(name)) {
    c.kind = InputControl::Kind::Key;
    c.code = static_cast<int>(*k);
    return c;
  }
  return std::nullopt;
}

// Goes back to the spelling ParseControl reads. The scale is not part of the name, so whoever
// stores a control by name has to keep the scale separately.
std::string ControlName(const InputControl& c) {
  std::string prefix = c.inverted ? "-" : "";
  switch (c.kind) {
    case InputControl::Kind::Key: return prefix + std::string(KeyCodeName(static_cast<KeyCode>(c.code)));
    case InputControl::Kind::MouseButton: return prefix + "Mouse" + std::to_string(c.code);
    case InputControl::Kind::MouseAxis:
      for (const auto& m : kMouseAxes)
        if (static_cast<int>(m.axis) == c.code) return prefix + m.name;
      return prefix + "Mouse?";
    case InputControl::Kind::GamepadButton:
      return prefix + std::string(GamepadButtonName(static_cast<GamepadButton>(c.code)));
    case InputControl::Kind::GamepadAxis:
      return prefix + std::string(GamepadAxisName(static_cast<GamepadAxis>(c.code)));
  }
  return prefix + "?";
}

// Inversion and scale leave no trace in the text: "MouseX" and "-MouseX" both read "Mouse".
std::string ControlDisplayName(const InputControl& c) {
  switch (c.kind) {
    case InputControl::Kind::Key: {
      const std::string_view name = KeyCodeName(static_cast<KeyCode>(c.code));
      // The length test lets exactly one character follow "Alpha", so "Alpha1" becomes "1".
      if (name.size() == 6 && name.substr(0, 5) == "Alpha") return std::string(name.substr(5));
      // "LeftShift" -> "Left Shift", "Keypad0" -> "Keypad 0"; "F11" stays as it is.
      std::string out;
      for (size_t i = 0; i < name.size(); ++i) {
        // The casts matter because islower and its kin are undefined for negative char values. In
        // "Keypad0" the space goes in at i = 6, where 'd' stands before '0'.
        const bool lowerBefore = i > 0 && std::islower(static_cast<unsigned char>(name[i - 1]));
        if (lowerBefore && (std::isupper(static_cast<unsigned char>(name[i])) || std::isdigit(static_cast<unsigned char>(name[i]))))
          out += ' ';
        out += name[i];
      }
      return out;
    }
    case InputControl::Kind::MouseButton: {
      static constexpr const char* kButtons[] = {"Left mouse", "Right mouse", "Middle mouse"};
      // Codes count from 0 but the player's numbers from 1: code 3, spelt "Mouse3" in the file,
      // reads "Mouse 4".
      return c.code >= 0 && c.code < 3 ? kButtons[c.code] : "Mouse " + std::to_string(c.code + 1);
    }
    case InputControl::Kind::MouseAxis:
      switch (static_cast<MouseAxis>(c.code)) {
        case MouseAxis::X:
        case MouseAxis::Y: return "Mouse";
        case MouseAxis::WheelY: return "Mouse wheel";
        case MouseAxis::WheelX: return "Mouse wheel sideways";
      }
      return "Mouse";
    case InputControl::Kind::GamepadButton:
      switch (static_cast<GamepadButton>(c.code)) {
        case GamepadButton::A: return "A";
        case GamepadButton::B: return "B";
        case GamepadButton::X: return "X";
        case GamepadButton::Y: return "Y";
        case GamepadButton::Back: return "Back";
        case GamepadButton::Guide: return "Guide";
        case GamepadButton::Start: return "Start";
        case GamepadButton::LeftStick: return "Left stick click";
        case GamepadButton::RightStick: return "Right stick click";
        case GamepadButton::LeftShoulder: return "LB";
        case GamepadButton::RightShoulder: return "RB";
        case GamepadButton::DPadUp: return "D-pad up";
        case GamepadButton::DPadDown: return "D-pad down";
        case GamepadButton::DPadLeft: return "D-pad left";
        case GamepadButton::DPadRight: return "D-pad right";
        case GamepadButton::Count: break;
      }
      return "Pad button";
    case InputControl::Kind::GamepadAxis:
      switch (static_cast<GamepadAxis>(c.code)) {
        case GamepadAxis::LeftX:
        case GamepadAxis::LeftY: return "Left stick";
        case GamepadAxis::RightX:
        case GamepadAxis::RightY: return "Right stick";
        case GamepadAxis::LeftTrigger: return "Left trigger";
        case GamepadAxis::RightTrigger: return "Right trigger";
        case GamepadAxis::Count: break;
      }
      return "Pad stick";
  }
  return "?";
}

// The text is parsed before RefuseUnexpectedValues is entered, so that wrapper covers only what
// happens inside Read.
InputMap InputMap::Parse(const std::string& text, const std::string& file) {
  const Json doc = SceneBuilder::Parse(text, file);
  return RefuseUnexpectedValues(file, [&] { return Read(doc, file); });
}

// Fills a fresh map section by section, then checks the names that sections use of each other.
// Sections are optional and may come in any order; an empty object gives an empty map.
InputMap InputMap::Read(const Json& doc, const std::string& file) {
  if (!doc.is_object()) throw DataError(file + ": expected an object with \"axes\", \"buttons\" and \"virtual\"");
  InputMap map;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& section = it.key();
    const Json& body = it.value();
    if (section == "axes") {
      if (!body.is_object()) Fail(file, "axes", "expected an object of axes by name");
      for (auto a = body.begin(); a != body.end(); ++a) {
        std::string where = "axis '" + a.key() + "'";
        if (!a.value().is_object()) Fail(file, where, "expected an object");
        // Fields left out of the file keep the defaults of AxisBinding, such as a gravity of 3.
        AxisBinding axis;
        axis.name = a.key();
        for (auto f = a.value().begin(); f != a.value().end(); ++f) {
          const std::string& k = f.key();
          std::string fw = where + ", \"" + k + "\"";
          if (k == "positive") axis.positive = ReadControls(f.value(), file, fw, false);
          else if (k == "negative") axis.negative = ReadControls(f.value(), file, fw, false);
          else if (k == "analog") axis.analog = ReadControls(f.value(), file, fw, true);
          else if (k == "gravity") axis.gravity = ReadNumber(f.value(), file, fw, 0);
          else if (k == "sensitivity") axis.sensitivity = ReadNumber(f.value(), file, fw, 0);
          else if (k == "deadZone") {
            axis.deadZone = ReadNumber(f.value(), file, fw, 0);
            // At 1 nothing would be left above the dead zone to rescale, so the range stops just
            // short of it.
            if (axis.deadZone >= 1) Fail(file, fw, "must be below 1");
          } else if (k == "look") {
            // Comparing the JSON value with a string is false for a number or a list, so wrong
            // types end in the same message. LookAxis::None has no spelling; leaving the field out
            // gives it.
            if (f.value() == "x") axis.look = LookAxis::X;
            else if (f.value() == "y") axis.look = LookAxis::Y;
            else Fail(file, fw, "expected \"x\" or \"y\"");
          } else if (k == "snap") {
            if (!f.value().is_boolean()) Fail(file, fw, "expected true or false");
            axis.snap = f.value().get<bool>();
          } else {
            Fail(file, where, "unknown field '" + k + "'");
          }
        }
        // Has to run before the move below takes the name away. Only axes are searched, so an axis
        // and a button may share a name.
        if (map.FindAxis(axis.name)) Fail(file, where, "defined twice");
        map.AddAxis(std::move(axis));
      }
    } else if (section == "buttons") {
      if (!body.is_object()) Fail(file, "buttons", "expected an object of buttons by name");
      for (auto b = body.begin(); b != body.end(); ++b) {
        std::string where = "button '" + b.key() + "'";
        ButtonBinding button{b.key(), ReadControls(b.value(), file, where, false)};
        if (map.FindButton(button.name)) Fail(file, where, "defined twice");
        map.AddButton(std::move(button));
      }
    } else if (section == "virtual") {
      if (!body.is_object()) Fail(file, "virtual", "expected an object of on-screen names and desktop names");
      for (auto v = body.begin(); v != body.end(); ++v) {
        if (!v.value().is_string()) Fail(file, "virtual '" + v.key() + "'", "expected the name of a desktop axis or button");
        // Only the type is checked at this point. Whether the target exists has to wait, as
        // "virtual" may come before "axes" in the file.
        map.virtualFeeds_[v.key()] = v.value().get<std::string>();
      }
    } else if (section == "labels") {
      if (!body.is_object()) Fail(file, "labels", "expected an object of texts by row");
      for (auto l = body.begin(); l != body.end(); ++l) {
        if (!l.value().is_string()) Fail(file, "label '" + l.key() + "'", "expected a text");
        // Rows are not matched against the axes and buttons, so a label for an unknown row is kept
        // without an error.
        map.labels_[l.key()] = l.value().get<std::string>();
      }
    } else if (section == "contexts") {
      if (!body.is_object()) Fail(file, "contexts", "expected an object of contexts by name");
      for (auto c = body.begin(); c != body.end(); ++c) {
        std::string where = "context '" + c.key() + "'";
        if (!c.value().is_array()) Fail(file, where, "expected a list of axis and button names");
        InputContext context{c.key(), {}};
        for (const auto& n : c.value()) {
          if (!n.is_string()) Fail(file, where, "expected the name of an axis or button");
          context.names.push_back(n.get<std::string>());
        }
        // Contexts keep the order of the file, which ordered_json preserves and HomeContext
        // depends on.
        map.contexts_.push_back(std::move(context));
      }
    } else if (section.empty() || section[0] != '#') {  // "#..." keys are comments
      Fail(file, "'" + section + "'",
           "unknown section (expected \"axes\", \"buttons\", \"virtual\", \"contexts\" or \"labels\")");
    }
  }
  // By now every axis and button is in the map, so both loops can tell a real name from a misspelt
  // one. A single unknown name fails the whole file.
  for (const auto& [name, feed] : map.virtualFeeds_)
    if (!map.FindAxis(feed) && !map.FindButton(feed))
      Fail(file, "virtual '" + name + "'", "no desktop axis or button named '" + feed + "'");
  for (const auto& c : map.contexts_)
    for (const auto& n : c.names)
      if (!map.FindAxis(n) && !map.FindButton(n))
        Fail(file, "context '" + c.name + "'", "no axis or button named '" + n + "'");
  return map;
}

InputMap InputMap::Load(const std::string& contentPath) {
  return Parse(Content::ReadText(contentPath), contentPath);
}

// Returns the first match in order of adding, or null. The pointer goes into the vector, so a
// later AddAxis can invalidate it when the vector grows.
const AxisBinding* InputMap::FindAxis(std::string_view name) const {
  for (const auto& a : axes_)
    if (a.name == name) return &a;
  return nullptr;
}

const ButtonBinding* InputMap::FindButton(std::string_view name) const {
  for (const auto& b : buttons_)
    if (b.name == name) return &b;
  return nullptr;
}

// Lets a caller change a binding in place. The names were checked in Read and are not checked
// again, so renaming an axis here can leave a context or a virtual feed pointing at nothing.
AxisBinding* InputMap::FindAxis(std::string_view name) {
  for (auto& a : axes_)
    if (a.name == name) return &a;
  return nullptr;
}

ButtonBinding* InputMap::FindButton(std::string_view name) {
  for (auto& b : buttons_)
    if (b.name == name) return &b;
  return nullptr;
}

std::string InputMap::Label(const std::string& row) const {
  auto it = labels_.find(row);
  return it != labels_.end() ? it->second : row;
}

// A name listed in both "foot" and "car" belongs to whichever context the file writes first.
const InputContext* InputMap::HomeContext(std::string_view name) const {
  for (const auto& c : contexts_)
    for (const auto& n : c.names)
      if (n == name) return &c;
  return nullptr;
}

// The map's std::less<> allows searching by string_view without building a string. For an unlisted
// name the result points at the caller's characters and must not outlive them.
std::string_view InputMap::VirtualFeed(std::string_view virtualName) const {
  auto it = virtualFeeds_.find(virtualName);
  return it != virtualFeeds_.end() ? std::string_view(it->second) : virtualName;
}

// There is no test for duplicates here; Read does that first. After a second add under one name,
// FindAxis would still return the earlier entry.
void InputMap::AddAxis(AxisBinding axis) { axes_.push_back(std::move(axis)); }
void InputMap::AddButton(ButtonBinding button) { buttons_.push_back(std::move(button)); }

}  // namespace engine

#pragma once
// The named axes and buttons of the desktop mapping ("Horizontal", "Jump", ...), worked out
// once per frame from the committed devices.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/device_state.h"
#include "engine/input/input_map.h"

namespace engine {

// The player's choices that change how the named input reads.
struct InputOptions {
  float mouseSensitivity = 1;  // factor on mouse movement of the look axes
  float stickSensitivity = 1;  // factor on pad sticks of the look axes
  bool invertY = false;        // the Y look axis reads the other way round
  bool sprintToggle = false;   // "Sprint" latches: one press on, the next off
  bool crouchToggle = false;   // the same for "Crouch"
  bool operator==(const InputOptions&) const = default;
};

class NamedInput {
 public:
  // A pad stick on a look axis reads per frame what it gives in a frame of this many seconds,
  // in proportion to the frame's length: the view turns as fast at any frame rate.
  static constexpr float kLookFrame = 1.0f / 60.0f;

  // A map with the same names in the same order as the current one (other bindings of the
  // same mapping) keeps what is held; any other starts afresh.
  void SetMap(InputMap map);
  void SetOptions(const InputOptions& options);
  const InputOptions& options() const { return options_; }
  const InputMap& map() const { return map_; }

  // Holds a named axis at `value` until set again (0 lets the devices speak).
  void SetAxisOverride(std::string_view name, float value);

  // The control counts for no name until it is let go of (a key just taken as a new binding
  // does not also act).
  void IgnoreUntilReleased(const InputControl& control) { ignored_.push_back(control); }

  // A menu took this frame's press of `name`: the controls of `name` held now count for no
  // name until they are let go, and every button they press takes this frame's press back (pad
  // A is both Submit and Jump; the press that resumes the game is no jump).
  void ConsumePress(const DeviceState& devices, std::string_view name);

  // This frame's values from the devices' committed state; `dt` in seconds.
  void Update(const DeviceState& devices, float dt);

  // An unknown name reads 0 / false and is logged once.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  // The part of an axis that does not come from its keys: sticks, the mouse and script values
  // (what a recording keeps as an axis value; the keys are kept as keys).
  float GetAxisAnalog(std::string_view name) const;
  // Held by its controls or a script this frame, before a toggle latches it.
  bool GetButtonPressed(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  // As above without the log line, for names that may be absent (the on-screen layer's feeds).
  const float* FindAxisValue(std::string_view name, bool raw) const;
  bool ButtonHeldIfAny(std::string_view name) const;

 private:
  struct ButtonState {
    bool held = false, down = false, up = false;
    bool pressed = false;  // the controls themselves, before a toggle latches them
    bool toggle = false;
  };
  float LookFactor(const AxisBinding& a, const InputControl& c, float dt) const;
  bool ControlHeld(const DeviceState& d, const InputControl& c) const;
  float AnalogValue(const DeviceState& d, const InputControl& c, float deadZone) const;
  int FindAxisIndex(std::string_view name) const;
  int FindButtonIndex(std::string_view name) const;
  void WarnUnknown(std::string_view kind, std::string_view name) const;

  InputMap map_;
  std::vector<ButtonState> buttons_;  // parallel to map_.buttons()
  std::vector<float> axisKeys_;       // smoothed digital part, parallel to map_.axes()
  std::vector<float> axisValue_, axisRaw_, axisAnalog_;
  std::map<std::string, float, std::less<>> axisOverride_;
  InputOptions options_;
  std::vector<InputControl> ignored_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine

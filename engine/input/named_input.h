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

// Who reads the named input. The menus see the devices as they are; play (Input, VirtualInput)
// sees every button released and every axis at 0 while a menu holds it (SetPlayHeld).
enum class InputView { Menus, Play };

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

  // While a menu holds the play, the play view reads every button released and every axis 0;
  // a button's controls held when the hold ends stay out of play until they are let go (a
  // press begun in a menu does not act when the game resumes). Takes effect at the next Update.
  void SetPlayHeld(bool held) { playHeld_ = held; }
  bool playHeld() const { return playHeld_; }

  // This frame's values from the devices' committed state; `dt` in seconds.
  void Update(const DeviceState& devices, float dt);

  // An unknown name reads 0 / false and is logged once.
  float GetAxis(std::string_view name, InputView view = InputView::Menus) const;
  float GetAxisRaw(std::string_view name, InputView view = InputView::Menus) const;
  // The part of an axis that does not come from its keys: sticks, the mouse and script values
  // (what a recording keeps as an axis value; the keys are kept as keys).
  float GetAxisAnalog(std::string_view name) const;
  // Held by its controls or a script this frame, before a toggle latches it.
  bool GetButtonPressed(std::string_view name) const;
  bool GetButton(std::string_view name, InputView view = InputView::Menus) const;
  bool GetButtonDown(std::string_view name, InputView view = InputView::Menus) const;
  bool GetButtonUp(std::string_view name, InputView view = InputView::Menus) const;
  // As above without the log line, for names that may be absent (the on-screen layer's feeds).
  // The value read is 0 in the play view while the play is held.
  const float* FindAxisValue(std::string_view name, bool raw, InputView view = InputView::Menus) const;
  bool ButtonHeldIfAny(std::string_view name, InputView view = InputView::Menus) const;

 private:
  struct ButtonState {
    bool held = false, down = false, up = false;
    bool pressed = false;  // the controls themselves, before a toggle latches them
    bool toggle = false;
  };
  struct PlayState {  // what play reads of a button
    bool held = false, down = false, up = false;
    bool waitRelease = false;  // held through a hold's end: out of play until let go
  };
  const ButtonState* Button(std::string_view name) const;
  const PlayState& Play(const ButtonState& s) const { return play_[&s - buttons_.data()]; }
  float LookFactor(const AxisBinding& a, const InputControl& c, float dt) const;
  bool ControlHeld(const DeviceState& d, const InputControl& c) const;
  float AnalogValue(const DeviceState& d, const InputControl& c, float deadZone) const;
  int FindAxisIndex(std::string_view name) const;
  int FindButtonIndex(std::string_view name) const;
  void WarnUnknown(std::string_view kind, std::string_view name) const;

  InputMap map_;
  std::vector<ButtonState> buttons_;  // parallel to map_.buttons()
  std::vector<PlayState> play_;       // parallel to buttons_
  bool playHeld_ = false;
  std::vector<float> axisKeys_;       // smoothed digital part, parallel to map_.axes()
  std::vector<float> axisValue_, axisRaw_, axisAnalog_;
  std::map<std::string, float, std::less<>> axisOverride_;
  InputOptions options_;
  std::vector<InputControl> ignored_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine

/*
 * Turns the committed device state into named buttons and axes once per frame, in Update; the
 * getters only look up what it stored. State lives in arrays parallel to the map's buttons and
 * axes, so an index found by name in the map serves for them too. Buttons are kept twice: as the
 * devices give them, for menus, and as play sees them, which reads released while play is held.
 * Controls whose press a menu consumed sit in ignored_ and count as up until they are let go.
 */
#include "engine/input/named_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"

namespace engine {
namespace {

// On a tie the first argument wins: 1 and -1 give 1.
float MaxMagnitude(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// Rescales what lies beyond the dead zone so the output starts at 0 instead of jumping. With a
// dead zone of 0.2, an input of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -0.6 gives -0.5.
float ApplyDeadZone(float v, float deadZone) {
  float m = std::fabs(v);
  if (m <= deadZone) return 0;
  return std::copysign(std::min(1.0f, (m - deadZone) / (1.0f - deadZone)), v);
}

}  // namespace

void NamedInput::SetMap(InputMap map) {
  auto sameNames = [](const auto& a, const auto& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.name == y.name; });
  };
  // State is found by position, so it may be kept only when the names match in the same order. A
  // mere rebinding passes this test, and what is held stays held.
  bool keep = sameNames(map.buttons(), map_.buttons()) && sameNames(map.axes(), map_.axes());
  map_ = std::move(map);
  if (!keep) {
    buttons_.assign(map_.buttons().size(), ButtonState{});
    play_.assign(map_.buttons().size(), PlayState{});
    axisKeys_.assign(map_.axes().size(), 0.0f);
    axisValue_.assign(map_.axes().size(), 0.0f);
    axisRaw_.assign(map_.axes().size(), 0.0f);
    axisAnalog_.assign(map_.axes().size(), 0.0f);
  }
  // Fresh ButtonStates have lost their toggle flags, which are set by name here.
  SetOptions(options_);
}

void NamedInput::SetOptions(const InputOptions& options) {
  options_ = options;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const std::string& name = map_.buttons()[i].name;
    bool toggle = (name == "Sprint" && options_.sprintToggle) || (name == "Crouch" && options_.crouchToggle);
    buttons_[i].toggle = toggle;  // a latched button let go of in hold mode goes up next frame
  }
}

float NamedInput::LookFactor(const AxisBinding& a, const InputControl& c, float dt) const {
  if (a.look == LookAxis::None) return 1;
  bool mouse = c.kind == InputControl::Kind::MouseAxis;
  float f = mouse ? options_.mouseSensitivity : options_.stickSensitivity;
  // The mouse gives how far it moved this frame; a held stick gives a rate, so it is made the
  // turn of this frame: what it gives in a frame of kLookFrame seconds, more in a longer one.
  if (c.kind == InputControl::Kind::GamepadAxis) f *= std::max(dt, 0.0f) / kLookFrame;
  return a.look == LookAxis::Y && options_.invertY ? -f : f;
}

void NamedInput::SetAxisOverride(std::string_view name, float value) {
  if (value == 0) {
    if (auto it = axisOverride_.find(name); it != axisOverride_.end()) axisOverride_.erase(it);
  } else {
    axisOverride_[std::string(name)] = value;
  }
}

void NamedInput::Update(const DeviceState& d, float dt) {
  // The list is emptied before the test because ControlHeld reports anything still in ignored_ as
  // up; tested in place, every entry would be dropped at once.
  if (!ignored_.empty()) {
    auto ignored = std::move(ignored_);
    ignored_.clear();
    for (const auto& c : ignored)
      if (ControlHeld(d, c)) ignored_.push_back(c);  // still held: still ignored
  }
  const auto& buttons = map_.buttons();
  for (size_t i = 0; i < buttons.size(); ++i) {
    bool pressed = d.NameHeld(buttons[i].name);
    for (const auto& c : buttons[i].controls) pressed = pressed || ControlHeld(d, c);
    ButtonState& s = buttons_[i];
    // A toggle does not latch while the play is held: that press is a menu's.
    bool held = s.toggle ? (pressed && !s.pressed && !playHeld_ ? !s.held : s.held) : pressed;
    // Written only after held was worked out, since a toggle flips on the change from last frame's
    // pressed. In the same way s.held is replaced last, because both edges compare against its old
    // value.
    s.pressed = pressed;
    s.down = held && !s.held;
    s.up = !held && s.held;
    s.held = held;
    PlayState& p = play_[i];
    // While play is held this follows the button; afterwards it can only be cleared. A button
    // pressed in the menu and still down on resume therefore stays released for play until it is
    // let go and pressed again.
    if (playHeld_)
      p.waitRelease = pressed;
    else if (!pressed)
      p.waitRelease = false;
    // When the hold begins with the button down, this turns false and play gets one up edge.
    const bool playHeld = held && !playHeld_ && !p.waitRelease;
    p.down = playHeld && !p.held;
    p.up = !playHeld && p.held;
    p.held = playHeld;
  }
  const auto& axes = map_.axes();
  for (size_t i = 0; i < axes.size(); ++i) {
    const AxisBinding& a = axes[i];
    bool pos = false, neg = false;
    for (const auto& c : a.positive) pos = pos || ControlHeld(d, c);
    for (const auto& c : a.negative) neg = neg || ControlHeld(d, c);
    // Opposite directions held together cancel to 0, so the axis then falls back at the gravity
    // rate.
    float target = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
    float v = axisKeys_[i];
    if (target != 0) {
      // Snap drops the old direction at once. From -0.6 towards 1 with sensitivity 3 and dt 0.1,
      // the result is 0.3 with snap and -0.3 without.
      if (a.snap && v * target < 0) v = 0;
      v = math::MoveTowards(v, target, a.sensitivity * dt);
    } else {
      v = math::MoveTowards(v, 0.0f, a.gravity * dt);
    }
    axisKeys_[i] = v;
    float keys = v, keysRaw = target;
    // Only the output is flipped; axisKeys_ keeps the direction of the keys, which the snap test
    // compares with target.
    if (a.look == LookAxis::Y && options_.invertY) keys = -keys, keysRaw = -keysRaw;
    float analog = 0;
    // The strongest control wins; they are not added up.
    for (const auto& c : a.analog) analog = MaxMagnitude(analog, AnalogValue(d, c, a.deadZone) * LookFactor(a, c, dt));
    // An override competes by size as well: at 0.5 it gives way to a stick at 0.8.
    if (auto it = axisOverride_.find(a.name); it != axisOverride_.end()) analog = MaxMagnitude(analog, it->second);
    axisValue_[i] = MaxMagnitude(keys, analog);
    axisRaw_[i] = MaxMagnitude(keysRaw, analog);
    axisAnalog_[i] = analog;
  }
}

// Works on the results of this frame's Update. It finds the button's held controls, takes back the
// edge on every button that shares one of them, and then ignores those controls until they are let
// go. A button already held from earlier frames is not changed here, but goes up at the next
// Update if no other control holds it.
void NamedInput::ConsumePress(const DeviceState& d, std::string_view name) {
  const int at = FindButtonIndex(name);
  if (at < 0) return;
  std::vector<InputControl> taken;
  for (const auto& c : map_.buttons()[at].controls)
    if (!c.analog() && ControlHeld(d, c)) taken.push_back(c);
  if (taken.empty()) return;
  auto isTaken = [&](const InputControl& c) {
    for (const auto& t : taken)
      if (t.kind == c.kind && t.code == c.code) return true;
    return false;
  };
  const auto& buttons = map_.buttons();
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (std::none_of(buttons[i].controls.begin(), buttons[i].controls.end(), isTaken)) continue;
    ButtonState& s = buttons_[i];
    PlayState& p = play_[i];
    if (s.down) {  // pressed this frame (a toggle switched on): as if it had not been
      s.down = false;
      s.held = false;
      if (p.down) p.down = p.held = false;
    } else if (s.toggle && s.up && s.pressed) {  // a toggle switched off by this press
      s.up = false;
      s.held = true;
      if (p.up) p.up = false, p.held = true;
    }
  }
  for (const auto& c : taken) ignored_.push_back(c);
}

bool NamedInput::ControlHeld(const DeviceState& d, const InputControl& c) const {
  for (const auto& i : ignored_)
    if (i.kind == c.kind && i.code == c.code) return false;
  switch (c.kind) {
    case InputControl::Kind::Key: return d.GetKey(static_cast<KeyCode>(c.code));
    case InputControl::Kind::MouseButton: return d.GetMouseButton(c.code) && !d.MouseButtonOnControl(c.code);
    case InputControl::Kind::GamepadButton: return d.GetGamepadButton(static_cast<GamepadButton>(c.code));
    case InputControl::Kind::GamepadAxis:
    case InputControl::Kind::MouseAxis: {
      // The value is already inverted and scaled, so only one direction counts: at scale 1, an
      // inverted stick axis at -0.7 reads 0.7 and is held. A mouse axis is held only in frames
      // where it moved that way.
      float v = AnalogValue(d, c, 0);
      return c.kind == InputControl::Kind::GamepadAxis ? v > 0.5f : v > 0;
    }
  }
  return false;
}

float NamedInput::AnalogValue(const DeviceState& d, const InputControl& c, float deadZone) const {
  float v = 0;
  if (c.kind == InputControl::Kind::GamepadAxis) {
    v = d.GetGamepadAxis(static_cast<GamepadAxis>(c.code));
    if (c.inverted) v = -v;
    v = ApplyDeadZone(v, deadZone);
  } else if (c.kind == InputControl::Kind::MouseAxis) {
    switch (static_cast<MouseAxis>(c.code)) {
      case MouseAxis::X: v = d.mouseDelta().x; break;
      // Device motion has y down; the sign change makes moving the mouse up positive, as the wheel
      // already is.
      case MouseAxis::Y: v = -d.mouseDelta().y; break;
      case MouseAxis::WheelX: v = d.mouseScrollDelta().x; break;
      case MouseAxis::WheelY: v = d.mouseScrollDelta().y; break;
    }
    if (c.inverted) v = -v;
  } else {
    return 0;
  }
  return v * c.scale;
}

int NamedInput::FindAxisIndex(std::string_view name) const {
  const AxisBinding* a = map_.FindAxis(name);
  return a ? static_cast<int>(a - map_.axes().data()) : -1;
}

int NamedInput::FindButtonIndex(std::string_view name) const {
  const ButtonBinding* b = map_.FindButton(name);
  return b ? static_cast<int>(b - map_.buttons().data()) : -1;
}

// The key includes the kind, so an axis and a button of the same unknown name are each logged
// once.
void NamedInput::WarnUnknown(std::string_view kind, std::string_view name) const {
  std::string key = std::string(kind) + ":" + std::string(name);
  if (warned_.count(key)) return;
  warned_.insert(key);
  LogError("Input: no " + std::string(kind) + " named '" + std::string(name) + "' in input.json");
}

const NamedInput::ButtonState* NamedInput::Button(std::string_view name) const {
  int i = FindButtonIndex(name);
  if (i < 0) return WarnUnknown("button", name), nullptr;
  return &buttons_[i];
}

// Null means only that the name is unknown; held play gets a pointer to a static zero instead. The
// other pointers lead into the state arrays and must not be kept across a SetMap that changes the
// names.
const float* NamedInput::FindAxisValue(std::string_view name, bool raw, InputView view) const {
  static const float kHeld = 0;
  int i = FindAxisIndex(name);
  if (i < 0) return nullptr;
  if (view == InputView::Play && playHeld_) return &kHeld;
  return raw ? &axisRaw_[i] : &axisValue_[i];
}

// Unlike GetButton, an unknown name is not logged here.
bool NamedInput::ButtonHeldIfAny(std::string_view name, InputView view) const {
  int i = FindButtonIndex(name);
  if (i < 0) return false;
  return view == InputView::Play ? play_[i].held : buttons_[i].held;
}

float NamedInput::GetAxis(std::string_view name, InputView view) const {
  int i = FindAxisIndex(name);
  if (i < 0) return WarnUnknown("axis", name), 0.0f;
  return view == InputView::Play && playHeld_ ? 0.0f : axisValue_[i];
}

float NamedInput::GetAxisRaw(std::string_view name, InputView view) const {
  int i = FindAxisIndex(name);
  if (i < 0) return WarnUnknown("axis", name), 0.0f;
  return view == InputView::Play && playHeld_ ? 0.0f : axisRaw_[i];
}

// Not silenced by a play hold, unlike the two getters above in the play view.
float NamedInput::GetAxisAnalog(std::string_view name) const {
  int i = FindAxisIndex(name);
  if (i < 0) return WarnUnknown("axis", name), 0.0f;
  return axisAnalog_[i];
}

// For a toggle this is the press itself, not the latched state that GetButton returns.
bool NamedInput::GetButtonPressed(std::string_view name) const {
  const ButtonState* s = Button(name);
  return s && s->pressed;
}

bool NamedInput::GetButton(std::string_view name, InputView view) const {
  const ButtonState* s = Button(name);
  return s && (view == InputView::Play ? Play(*s).held : s->held);
}

bool NamedInput::GetButtonDown(std::string_view name, InputView view) const {
  const ButtonState* s = Button(name);
  return s && (view == InputView::Play ? Play(*s).down : s->down);
}

bool NamedInput::GetButtonUp(std::string_view name, InputView view) const {
  const ButtonState* s = Button(name);
  return s && (view == InputView::Play ? Play(*s).up : s->up);
}

}  // namespace engine

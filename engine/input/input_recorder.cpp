/*
 * Writes input as script lines by comparing each frame's state with the last state written and
 * noting only the differences. Capture goes through keys, mouse buttons, named buttons, axes and
 * touches in that order, and Line stamps the first change with the time. The held sets, axis
 * values and finger positions carry the written state from one call to the next, starting with
 * everything released and at zero.
 */
#include "engine/input/input_recorder.h"

#include <cstdio>

namespace engine {
namespace {

// Nine significant digits tell any two floats apart, so a value survives the trip through text.
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// A name as a script word: quoted when it holds a space or a '#'.
std::string Word(const std::string& name) {
  return name.find_first_of(" \t#") == std::string::npos ? name : "\"" + name + "\"";
}

}  // namespace

InputRecorder::InputRecorder(std::ostream& out) : out_(out) {
  out_ << "# input recorded by skyhook: play it again with --script\n";
}

void InputRecorder::Line(double seconds, const std::string& action) {
  // Only the first line of a Capture call gets the "at"; later ones are indented, and
  // InputScript::Parse gives them the time of the line before.
  if (!momentWritten_) {
    char at[48];
    std::snprintf(at, sizeof at, "at %.6f ", seconds);
    out_ << at;
    momentWritten_ = true;
  } else {
    out_ << "            ";
  }
  out_ << action << "\n";
}

void InputRecorder::Capture(const InputSystem& input, double seconds) {
  momentWritten_ = false;

  for (int k = 1; k < kKeyCodeCount; ++k) {
    KeyCode key = static_cast<KeyCode>(k);
    bool held = input.GetKey(key);
    if (held == (keysHeld_.count(k) > 0)) continue;
    std::string_view name = KeyCodeName(key);
    if (name == "None") continue;
    Line(seconds, "key " + std::string(name) + (held ? " down" : " up"));
    if (held) keysHeld_.insert(k);
    else keysHeld_.erase(k);
  }

  // These words must match the ones ParseAction accepts after "mouse".
  static const char* const kMouseNames[kRecordedMouseButtons] = {"left", "right", "middle"};
  for (int b = 0; b < kRecordedMouseButtons; ++b) {
    bool held = input.GetMouseButton(b);
    if (held == mouseHeld_[b]) continue;
    Vec2 at = input.mousePosition();
    Line(seconds, std::string("mouse ") + kMouseNames[b] +
                      (held ? " down " + Number(at.x) + " " + Number(at.y) : std::string(" up")));
    mouseHeld_[b] = held;
  }

  // What presses a button beside the keys and mouse buttons kept above: pad buttons, sticks
  // past their half way, a script's hold. Before a toggle latches it, so that playing it back
  // latches the same way.
  for (const ButtonBinding& b : input.map().buttons()) {
    bool byKept = false;
    for (const InputControl& c : b.controls) {
      if (c.kind == InputControl::Kind::Key) byKept = byKept || input.GetKey(static_cast<KeyCode>(c.code));
      if (c.kind == InputControl::Kind::MouseButton && c.code < kRecordedMouseButtons)
        byKept = byKept || input.GetMouseButton(c.code);
    }
    // Say Jump is on Space and a pad button. Space alone writes no hold, as its key line replays
    // it; let go of Space with the pad button still down and "hold Jump" follows.
    bool held = input.GetButtonPressed(b.name) && !byKept;
    if (held == (buttonsHeld_.count(b.name) > 0)) continue;
    Line(seconds, (held ? "hold " : "release ") + Word(b.name));
    if (held) buttonsHeld_.insert(b.name);
    else buttonsHeld_.erase(b.name);
  }

  for (const AxisBinding& a : input.map().axes()) {
    float v = input.GetAxisAnalog(a.name);
    auto it = axes_.find(a.name);
    // An axis not seen before counts as 0, so resting axes write nothing.
    float last = it == axes_.end() ? 0.0f : it->second;
    if (v == last) continue;
    Line(seconds, "axis " + Word(a.name) + " " + Number(v));
    axes_[a.name] = v;
  }

  for (const Pointer& p : input.touches()) {
    int finger = p.id;
    // The script reader refuses finger numbers outside 0 to 9.
    if (finger < 0 || finger > kMaxFinger) continue;
    std::string at = Number(p.position.x) + " " + Number(p.position.y);
    auto it = fingers_.find(finger);
    switch (p.phase) {
      case PointerPhase::Began:
        Line(seconds, "touch " + std::to_string(finger) + " down " + at);
        fingers_[finger] = p.position;
        break;
      case PointerPhase::Moved:
      case PointerPhase::Stationary:
        if (it != fingers_.end() && it->second != p.position) {
          Line(seconds, "touch " + std::to_string(finger) + " move " + at);
          it->second = p.position;
        }
        break;
      case PointerPhase::Ended:
      case PointerPhase::Canceled:
        if (it == fingers_.end()) break;
        // "up" carries no position, so a last movement has to be written first.
        if (it->second != p.position) Line(seconds, "touch " + std::to_string(finger) + " move " + at);
        Line(seconds, "touch " + std::to_string(finger) + " up");
        fingers_.erase(it);
        break;
    }
  }
  out_.flush();
}

}  // namespace engine

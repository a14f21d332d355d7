#pragma once
// Writes a session's input as an input script (docs/input-scripts.md), frame by frame with each
// frame's time, so that --script plays the session again:
//   - keys as keys, fingers as touches;
//   - the left, right and middle mouse buttons as mouse clicks at the pointer's position, so
//     clicks on the menus and the on-screen controls come back;
//   - named buttons as far as something else presses them (pad buttons, script holds), and
//     named axes by their part that is not keys (sticks, the mouse's motion, script values).
// Played back with the same frame times, every named button and axis, key, mouse button and
// finger reads as it did. Not kept: the mouse's position between clicks, the raw pad state
// beside the named input, and the on-screen layer's own values set by scripts.
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "engine/input/input_system.h"

namespace engine {

class InputRecorder {
 public:
  explicit InputRecorder(std::ostream& out);

  // Notes what changed in the input committed this frame. `seconds`: real time since the
  // recording began, as the frame's clock reads it (the `at` of its lines).
  void Capture(const InputSystem& input, double seconds);

  static constexpr int kRecordedMouseButtons = 3;  // left, right, middle
  static constexpr int kMaxFinger = 9;

 private:
  void Line(double seconds, const std::string& action);

  std::ostream& out_;
  bool momentWritten_ = false;
  std::set<int> keysHeld_;
  bool mouseHeld_[kRecordedMouseButtons] = {};
  std::set<std::string> buttonsHeld_;
  std::map<std::string, float> axes_;
  std::map<int, Vec2> fingers_;
};

}  // namespace engine

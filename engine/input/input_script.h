#pragma once
// Input scripts: a text file of timed input (axes, buttons, keys, fingers, on-screen controls)
// that the input system plays as if it came from the devices. The format is described in
// docs/input-scripts.md:
//
//   # walk forward, then jump
//   at 0      axis Vertical 1
//   frame 40  press Jump
//   at 2.0    hold Sprint
//   at 3.0    release Sprint
//   at 4      key C down
//             key C up          # no trigger: same moment as the line before
//   at 5      virtual press VehicleInteraction
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace engine {

struct ScriptEvent {
  enum class Trigger { Frame, Time };
  enum class Action {
    Axis, Press, Hold, Release, KeyDown, KeyUp, KeyPress, TouchDown, TouchMove, TouchUp, MouseDown, MouseUp
  };

  Trigger trigger = Trigger::Frame;
  long frame = 0;       // frames since playback started (the first played frame is frame 1)
  double time = 0;      // seconds of real time since playback started
  Action action = Action::Axis;
  bool onScreen = false;  // "virtual": acts on the on-screen layer instead of the desktop
  std::string name;       // axis or button name
  KeyCode key = KeyCode::None;
  float value = 0;        // axis value
  int finger = 0;         // touch finger number, or mouse button (0 left, 1 right, 2 middle)
  Vec2 position{0.0f};    // touch or mouse position, screen pixels from the top-left
  int line = 0;           // 1-based line in the file
};

class InputScript {
 public:
  // Throws DataError "file:line: message" for the first bad line.
  static InputScript Parse(std::string_view text, const std::string& fileName);
  // A file on disk (the command line); a folder, or more than kMaxFileSize bytes, is refused.
  static InputScript Load(const std::filesystem::path& path);
  static constexpr size_t kMaxFileSize = 64u << 20;

  const std::vector<ScriptEvent>& events() const { return events_; }
  const std::string& fileName() const { return fileName_; }

 private:
  std::vector<ScriptEvent> events_;
  std::string fileName_;
};

}  // namespace engine

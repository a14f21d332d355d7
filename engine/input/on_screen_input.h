#pragma once
// The on-screen input layer behind VirtualInput: buttons and axes set by name by the on-screen
// controls, each also fed by the desktop button or axis that the mapping names for it. It is
// what game code reads, so it follows the desktop's play view (NamedInput::SetPlayHeld).
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/named_input.h"

namespace engine {

class OnScreenInput {
 public:
  // Every desktop button and every listed feed of the mapping also reads through this layer.
  void Register(const InputMap& map);

  void ButtonDown(std::string_view name) { queue_.emplace_back(std::string(name), true); }
  void ButtonUp(std::string_view name) { queue_.emplace_back(std::string(name), false); }
  void SetAxis(std::string_view name, float value) { axesPending_[std::string(name)] = value; }

  // Applies what the controls set since the last frame and reads the desktop feeds.
  void Commit(const NamedInput& desktop);
  // The desktop took back a press this frame (NamedInput::ConsumePress): so does this layer.
  void TakeBackDesktopPresses(const NamedInput& desktop);

  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  float GetAxis(std::string_view name, bool raw, const NamedInput& desktop) const;

 private:
  struct Button {
    bool screenHeld = false;
    bool screenWait = false;  // held on screen through a hold's end: counts once let go
    bool held = false, down = false, up = false;
  };
  std::vector<std::pair<std::string, bool>> queue_;
  std::map<std::string, float, std::less<>> axesPending_;
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, Button, std::less<>> buttons_;
};

}  // namespace engine

#pragma once
// Plays an input script into the devices, the named axes and the on-screen layer, one frame
// at a time, and lets go of whatever it still holds when stopped.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/input/device_state.h"
#include "engine/input/input_script.h"
#include "engine/input/named_input.h"
#include "engine/input/on_screen_input.h"

namespace engine {

class ScriptPlayer {
 public:
  ScriptPlayer(DeviceState& devices, NamedInput& named, OnScreenInput& onScreen);
  ~ScriptPlayer();

  // Plays `script` from the next frame on: `frame` and `time` (unscaled seconds) are the
  // current frame's. Throws DataError "file:line: ..." when a desktop name is not mapped.
  void Play(const InputScript& script, long frame, double time);
  void Stop();
  bool playing() const { return playback_ != nullptr; }
  // Queues the lines due by this frame; called before the devices commit.
  void Run(long frame, double time);

 private:
  struct Playback;
  void Fire(const ScriptEvent& e);
  void ReleasePresses(const std::vector<ScriptEvent>& presses);

  DeviceState& devices_;
  NamedInput& named_;
  OnScreenInput& onScreen_;
  std::unique_ptr<Playback> playback_;
};

}  // namespace engine

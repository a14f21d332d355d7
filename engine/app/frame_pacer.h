#pragma once
// Keeps the desktop loop at the target frame rate by sleeping out the rest of each frame.
#include <chrono>

namespace engine {

// How long to sleep after a frame that took `frameTime` so that frames start `fps` times a second.
// Zero when the frame ran late or when fps is 0 or less (unlimited).
std::chrono::nanoseconds FrameSleep(std::chrono::nanoseconds frameTime, int fps);

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Call once per frame, at its end: sleeps until the next frame is due at `fps`. The first call
  // only starts the clock. A late frame restarts the cadence instead of rushing to catch up.
  void WaitForNextFrame(int fps);

 private:
  Clock::time_point frameStart_{};
  bool started_ = false;
};

}  // namespace engine

#include "engine/app/frame_pacer.h"

#include <thread>

namespace engine {

std::chrono::nanoseconds FrameSleep(std::chrono::nanoseconds frameTime, int fps) {
  if (fps <= 0) return std::chrono::nanoseconds::zero();
  const std::chrono::nanoseconds interval = std::chrono::nanoseconds(std::chrono::seconds(1)) / fps;
  return frameTime < interval ? interval - frameTime : std::chrono::nanoseconds::zero();
}

void FramePacer::WaitForNextFrame(int fps) {
  const Clock::time_point now = Clock::now();
  if (!started_) {
    started_ = true;
    frameStart_ = now;
    return;
  }
  const std::chrono::nanoseconds sleep = FrameSleep(now - frameStart_, fps);
  if (sleep > std::chrono::nanoseconds::zero()) {
    // The next frame starts when it is due, not when the sleep happens to end, so oversleeping
    // does not add up over frames.
    frameStart_ = now + sleep;
    std::this_thread::sleep_until(frameStart_);
  } else {
    frameStart_ = now;
  }
}

}  // namespace engine

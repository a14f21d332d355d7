/*
 * Turns measured frame times into at most one quality step per full window. Reset sets the ceiling
 * and the starting choice; AddFrame collects times, judges the window once it is full, and calls
 * StepDown or StepUp, which edit choice_ and return whether it moved.
 */
#include "engine/render/render_governor.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Scales move in tenths; rounding keeps 1.0 - 3 × 0.1 exactly at 0.7.
float RoundToTenth(float v) { return std::round(v * 10.0f) / 10.0f; }
}  // namespace

void RenderGovernor::Reset(const RenderQuality& ceiling) {
  const RenderQuality q = ceiling.Clamped();
  ceiling_ = {q.renderScale, q.shadows};
  choice_ = ceiling_;
  window_.clear();
  calmWindows_ = 0;
}

bool RenderGovernor::AddFrame(float seconds, float targetSeconds) {
  // The negated comparisons also reject NaN; a skipped frame leaves the times collected so far in
  // place.
  if (!(seconds > 0.0f) || seconds > kStallSeconds || !(targetSeconds > 0.0f)) return false;
  window_.push_back(seconds);
  if (static_cast<int>(window_.size()) < kWindow) return false;

  std::sort(window_.begin(), window_.end());
  const float median = window_[window_.size() / 2];
  // With 30 sorted times this is index 27, the third slowest, so one or two spikes cannot force a
  // step down by themselves.
  const float p90 = window_[window_.size() * 9 / 10];
  window_.clear();

  if (median > kMedianSlack * targetSeconds || p90 > 1.2f * targetSeconds) {
    calmWindows_ = 0;
    return StepDown();
  }
  if (p90 < 0.7f * targetSeconds) {
    if (++calmWindows_ < kCalmWindowsToRise) return false;
    calmWindows_ = 0;
    return StepUp();
  }
  calmWindows_ = 0;
  return false;
}

bool RenderGovernor::StepDown() {
  const float floor = std::min(kMinScale, ceiling_.renderScale);
  if (choice_.renderScale > floor + 1e-4f) {
    choice_.renderScale = std::max(floor, RoundToTenth(choice_.renderScale - kScaleStep));
    return true;
  }
  if (choice_.shadows > RenderQuality::kShadowsOff) {
    --choice_.shadows;
    return true;
  }
  return false;
}

bool RenderGovernor::StepUp() {
  if (choice_.shadows < ceiling_.shadows) {
    ++choice_.shadows;
    return true;
  }
  if (choice_.renderScale < ceiling_.renderScale - 1e-4f) {
    // Under a ceiling of 0.75, a scale of 0.7 rises to 0.8 and is capped at 0.75.
    choice_.renderScale = std::min(ceiling_.renderScale, RoundToTenth(choice_.renderScale + kScaleStep));
    return true;
  }
  return false;
}

}  // namespace engine

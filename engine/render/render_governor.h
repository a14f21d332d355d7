#pragma once
// RenderGovernor: keeps the frame rate by trading picture for time. It is fed the real time
// of every drawn frame and looks at them a window of frames at a time:
//   - too slow (the window's median over 1.05 × the target, which leaves room for a frame paced
//     by vertical sync, or its 90th percentile over 1.2 × the target): one step down: the
//     render scale by 0.1 while above 0.7, then the shadows by a level;
//   - plenty of room (the 90th percentile under 0.7 × the target) for three windows in a row:
//     one step up, in the opposite order (shadows first, then the scale);
//   - frames over a quarter of a second are loading stalls, not a rate, and are not counted.
// It never goes above the player's own quality, and never moves the scale below 0.7 (a
// player's own lower scale stays as it is). Each step starts a fresh window.
#include <vector>

#include "engine/render/render_quality.h"

namespace engine {

struct GovernorChoice {
  float renderScale = 1.0f;
  int shadows = RenderQuality::kShadowsHigh;
  bool operator==(const GovernorChoice&) const = default;
};

class RenderGovernor {
 public:
  static constexpr float kMinScale = 0.7f;
  static constexpr float kScaleStep = 0.1f;
  static constexpr int kWindow = 30;          // frames per decision
  static constexpr int kCalmWindowsToRise = 3;
  static constexpr float kStallSeconds = 0.25f;
  static constexpr float kMedianSlack = 1.05f;

  // Starts again from the player's quality, which is also the ceiling.
  void Reset(const RenderQuality& ceiling);
  // One drawn frame of `seconds` against a target of `targetSeconds` per frame. True when the
  // choice moved.
  bool AddFrame(float seconds, float targetSeconds);

  const GovernorChoice& choice() const { return choice_; }

 private:
  bool StepDown();
  bool StepUp();

  GovernorChoice ceiling_, choice_;
  std::vector<float> window_;
  int calmWindows_ = 0;
};

}  // namespace engine

#pragma once
// A curve of keyframes with Hermite tangents, evaluated at a time; clamped at both ends.
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  std::vector<Keyframe> keys;  // sorted by time

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> k);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float v);
  float Evaluate(float time) const;
  int length() const { return static_cast<int>(keys.size()); }
  void AddKey(Keyframe k);
};

}  // namespace engine

/*
 * Turns keyed clips into poses and numbers: a state's time is wrapped or clamped to 0..1, then
 * each track is interpolated there. Poses are mixed in pairs with BlendToward, or by weight
 * through PoseAccumulator, which needs Reset, then the Add calls, then Finish. Sample leaves
 * unkeyed bones alone, so the pose must be Reset first for them to be at rest.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

namespace engine {

void Pose::Reset(size_t boneCount) {
  rotation.assign(boneCount, math::Identity());
  offset.assign(boneCount, Vec3(0.0f));
}

void Pose::BlendToward(const Pose& other, float t) {
  if (t <= 0.0f) return;
  for (size_t i = 0; i < rotation.size() && i < other.rotation.size(); ++i) {
    rotation[i] = t >= 1.0f ? other.rotation[i] : math::Slerp(rotation[i], other.rotation[i], t);
    offset[i] = t >= 1.0f ? other.offset[i] : math::Lerp(offset[i], other.offset[i], t);
  }
}

void PoseAccumulator::Reset(size_t boneCount) {
  // Zero rather than identity, which would count as an extra contribution of weight 1.
  rotation_.assign(boneCount, Quat(0, 0, 0, 0));
  offset_.assign(boneCount, Vec3(0.0f));
}

void PoseAccumulator::Add(const Pose& pose, float weight) {
  if (weight <= 0.0f) return;
  for (size_t i = 0; i < rotation_.size(); ++i) {
    Quat q = pose.rotation[i];
    // Keep every contribution in the same hemisphere so opposite signs do not cancel.
    if (glm::dot(rotation_[i], q) < 0.0f) q = -q;
    rotation_[i] += q * weight;
    offset_[i] += pose.offset[i] * weight;
  }
}

void PoseAccumulator::Finish(Pose& out) const {
  out.rotation.resize(rotation_.size());
  // Offsets are not divided by the total weight, so the weights need to add up to 1; rotations are
  // rescaled to unit length.
  out.offset = offset_;
  for (size_t i = 0; i < rotation_.size(); ++i) {
    float len = glm::length(rotation_[i]);
    out.rotation[i] = len > 1e-6f ? rotation_[i] / len : math::Identity();
  }
}

float AnimationClip::LocalTime(double normalizedTime) const {
  if (loop) {
    double f = normalizedTime - std::floor(normalizedTime);
    return static_cast<float>(f);
  }
  return static_cast<float>(std::clamp(normalizedTime, 0.0, 1.0));
}

static Vec3 SampleKeys(const std::vector<BoneKey>& keys, float t) {
  if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const BoneKey& k) { return v < k.time; });
  const BoneKey& b = *it;
  const BoneKey& a = *(it - 1);
  float span = b.time - a.time;
  float u = span > 0 ? (t - a.time) / span : 1.0f;
  return a.value + (b.value - a.value) * u;
}

void AnimationClip::Sample(double normalizedTime, Pose& pose) const {
  float t = LocalTime(normalizedTime);
  for (const BoneTrack& track : tracks) {
    auto i = static_cast<size_t>(track.bone);
    if (!track.rotation.empty()) pose.rotation[i] = math::Euler(SampleKeys(track.rotation, t));
    if (!track.position.empty()) pose.offset[i] = SampleKeys(track.position, t);
  }
}

float AnimationClip::PlayingSeconds(double from, double to, float stateLength) const {
  // Crossing the seam counts in full: 0.9 to 1.1 of a 2 s state is 0.4 s, where the clamped branch
  // gives 0.2 s.
  if (loop) return static_cast<float>((to - from) * stateLength);
  double a = std::clamp(from, 0.0, 1.0), b = std::clamp(to, 0.0, 1.0);
  return static_cast<float>((b - a) * stateLength);
}

}  // namespace engine

namespace engine {

float PropertyTrack::Sample(float t) const {
  if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const PropertyKey& k) { return v < k.time; });
  const PropertyKey& b = *it;
  const PropertyKey& a = *(it - 1);
  float span = b.time - a.time;
  float u = span > 0 ? (t - a.time) / span : 1.0f;
  return a.value + (b.value - a.value) * u;
}

}  // namespace engine

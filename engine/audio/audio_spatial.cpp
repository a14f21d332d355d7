/*
 * Turns a listener pose and a source position into plain gain factors, with no state kept.
 * Distance gives one factor; direction gives a pan from -1 to 1, which PanGain then splits into a
 * left and a right factor.
 */
#include "engine/audio/audio_spatial.h"

#include <cmath>

namespace engine {

float DistanceAttenuation(float distance, float minDistance, float maxDistance, AudioRolloffMode mode) {
  minDistance = std::max(minDistance, 1e-3f);
  maxDistance = std::max(maxDistance, minDistance);
  if (!(distance > minDistance)) return 1.0f;  // also NaN
  if (mode == AudioRolloffMode::Linear) {
    if (maxDistance <= minDistance) return distance <= minDistance ? 1.0f : 0.0f;
    return math::Clamp01((maxDistance - distance) / (maxDistance - minDistance));
  }
  return minDistance / std::min(distance, maxDistance);
}

float ListenerPan(const ListenerPose& listener, const Vec3& source) {
  // The inverse rotation brings the offset into the listener's own axes, where +x is the right.
  Vec3 local = glm::inverse(listener.rotation) * (source - listener.position);
  float horizontal = std::sqrt(local.x * local.x + local.z * local.z);
  if (horizontal < 1e-4f) return 0.0f;
  return math::Clamp(local.x / horizontal, -1.0f, 1.0f);
}

StereoGain PanGain(float pan) {
  pan = math::Clamp(pan, -1.0f, 1.0f);
  return {std::min(1.0f, 1.0f - pan), std::min(1.0f, 1.0f + pan)};
}

}  // namespace engine

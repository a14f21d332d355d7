#pragma once
// How far and to which side a positional sound is heard: distance roll-off and panning
// relative to the listener.
#include "engine/core/math.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic, Linear };

// What a source's sound counts as for the player's volume settings: music (the ambience and
// other background loops) or effects (everything else).
enum class AudioCategory { Effects, Music };
inline constexpr int kAudioCategoryCount = 2;

// Gains of the two output channels.
struct StereoGain {
  float left = 0, right = 0;
  friend bool operator==(const StereoGain&, const StereoGain&) = default;
};

// Where the sound is heard from: the listener's position and facing (world space).
struct ListenerPose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
};

// Gain 0..1 at `distance` metres. Logarithmic: 1 up to minDistance, then minDistance / d,
// which stops falling at maxDistance. Linear: 1 up to minDistance, falling to 0 at maxDistance.
float DistanceAttenuation(float distance, float minDistance, float maxDistance, AudioRolloffMode mode);

// Side of `source` as the listener hears it: -1 fully left, 0 ahead or behind, 1 fully right.
float ListenerPan(const ListenerPose& listener, const Vec3& source);

// Balance law: 0 keeps both channels at 1; +1 silences the left; -1 silences the right.
StereoGain PanGain(float pan);

}  // namespace engine

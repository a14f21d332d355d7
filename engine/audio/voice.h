#pragma once
// One clip playing: the read position and its own volume. The mixer resamples it by
// linear interpolation, so a higher pitch reads faster and finishes sooner.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_spatial.h"

namespace engine {

struct Voice {
  std::shared_ptr<const AudioClip> clip;
  double position = 0;  // in clip samples
  float volume = 1;

  explicit operator bool() const { return static_cast<bool>(clip); }
  double seconds() const { return clip ? position / clip->frequency : 0.0; }
};

// Adds `frames` stereo frames of `voice` into `out` (interleaved), reading `step` clip samples
// per frame; the gain moves linearly from `from` to `to` across the block. A looping voice
// wraps between the clip's loop points. Returns false once a non-looping voice has ended.
bool MixVoice(Voice& voice, float* out, int frames, double step, bool loop, StereoGain from, StereoGain to);

// Moves the voice on as MixVoice would, without sound (muted or silent sources keep time).
bool AdvanceVoice(Voice& voice, int frames, double step, bool loop);

}  // namespace engine

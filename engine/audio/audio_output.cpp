/*
 * Appends mixed blocks to a bounded buffer and measures peaks in it.
 */
#include "engine/audio/audio_output.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CaptureAudioOutput::Submit(const float* interleaved, int frames) {
  if (frames <= 0) return;
  samples.insert(samples.end(), interleaved, interleaved + 2 * static_cast<size_t>(frames));
  // Limits are in frames, two floats each: with a cap of 100 frames, 250 stored floats lose the
  // oldest 50.
  if (samples.size() > 2 * maxFrames_)
    samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(samples.size() - 2 * maxFrames_));
}

// An empty range, or one starting past the end, gives 0.
float CaptureAudioOutput::Peak(size_t from, size_t to) const {
  to = std::min(to, frames());
  float peak = 0;
  for (size_t i = 2 * from; i < 2 * to; ++i) peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}

}  // namespace engine

/*
 * Mixes one playing clip into an interleaved stereo buffer, or only moves its read position when
 * the block is silent. Both paths share Voice::position, a fractional sample index that is kept
 * between blocks, so a voice that falls silent and returns is still in time. A false result means
 * the voice has nothing more to play.
 */
#include "engine/audio/voice.h"

#include <cmath>

namespace engine {
namespace {

// A position at or past the loop end, carried round into the loop [start, end).
double WrapIntoLoop(double pos, double start, double end) { return start + std::fmod(pos - end, end - start); }

}  // namespace

// Covers the whole block in one multiplication, since no sample has to be read on the way.
bool AdvanceVoice(Voice& voice, int frames, double step, bool loop) {
  if (!voice.clip) return false;
  const AudioClip& c = *voice.clip;
  const double size = static_cast<double>(c.sampleCount());
  voice.position += step * frames;
  if (!loop) return voice.position < size;
  const double end = static_cast<double>(c.loopEndSample()), start = static_cast<double>(c.loopStartSample());
  if (voice.position >= end) {
    if (end - start <= 0) return false;
    // With a loop from 100 to 300, position 750 is 450 past the end; 450 mod 200 is 50, so reading
    // resumes at 150 even after overshooting by several loops.
    voice.position = WrapIntoLoop(voice.position, start, end);
  }
  return true;
}

bool MixVoice(Voice& voice, float* out, int frames, double step, bool loop, StereoGain from, StereoGain to) {
  if (!voice.clip) return false;
  if (from == StereoGain{} && to == StereoGain{}) return AdvanceVoice(voice, frames, step, loop);
  const AudioClip& c = *voice.clip;
  const float* s = c.samples.data();
  const size_t size = c.sampleCount();
  if (size == 0) return false;
  const size_t loopEnd = c.loopEndSample(), loopStart = c.loopStartSample();
  const double end = loop ? static_cast<double>(loopEnd) : static_cast<double>(size);
  // The ramp stops one step short of `to`: from 0 to 1 over 4 frames gives 0, 0.25, 0.5, 0.75, and
  // a next block starting at 1 continues it evenly.
  const float invFrames = frames > 0 ? 1.0f / static_cast<float>(frames) : 0.0f;
  const float dl = (to.left - from.left) * invFrames, dr = (to.right - from.right) * invFrames;
  double pos = voice.position;

  for (int i = 0; i < frames; ++i) {
    // Checked before each read, so idx stays below the end. A looping voice may finish a block
    // past the end; the next call wraps it here.
    if (pos >= end) {
      if (!loop || loopEnd <= loopStart) {
        voice.position = pos;
        return false;
      }
      pos = WrapIntoLoop(pos, static_cast<double>(loopStart), end);
    }
    const size_t idx = static_cast<size_t>(pos);
    const float frac = static_cast<float>(pos - static_cast<double>(idx));
    size_t next = idx + 1;
    float b;
    // The last sample blends towards the loop start, or towards silence when the clip does not
    // loop.
    if (next < (loop ? loopEnd : size))
      b = s[next];
    else
      b = loop ? s[loopStart] : 0.0f;
    const float v = (s[idx] + (b - s[idx]) * frac) * voice.volume;
    const float fi = static_cast<float>(i);
    out[2 * i] += v * (from.left + dl * fi);
    out[2 * i + 1] += v * (from.right + dr * fi);
    pos += step;
  }
  voice.position = pos;
  if (pos >= end && !loop) return false;
  return true;
}

}  // namespace engine

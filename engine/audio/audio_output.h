#pragma once
// Where the mixed sound goes: a sound device, nowhere (headless), or a buffer (tests).
// The mixer hands over interleaved stereo float frames at the mix rate.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual const char* name() const = 0;
  // `frames` stereo frames (2 * frames floats, -1..1), in order, once each.
  virtual void Submit(const float* interleaved, int frames) = 0;
};

// Discards the sound; the mixer still runs, so playback keeps time.
class SilentAudioOutput : public AudioOutput {
 public:
  const char* name() const override { return "silent"; }
  void Submit(const float*, int) override {}
};

// Keeps what was mixed, for tests and tools; at most `maxFrames` (the oldest are dropped).
class CaptureAudioOutput : public AudioOutput {
 public:
  explicit CaptureAudioOutput(size_t maxFrames = 44100 * 60) : maxFrames_(maxFrames) {}
  const char* name() const override { return "capture"; }
  void Submit(const float* interleaved, int frames) override;

  std::vector<float> samples;  // interleaved left, right
  size_t frames() const { return samples.size() / 2; }
  float left(size_t frame) const { return samples[2 * frame]; }
  float right(size_t frame) const { return samples[2 * frame + 1]; }
  // Largest absolute sample of frames [from, to) on both channels.
  float Peak(size_t from, size_t to) const;
  void Clear() { samples.clear(); }

 private:
  size_t maxFrames_;
};

}  // namespace engine

#pragma once
// A sound asset: mono PCM rendered once, when the clip is loaded, from a recipe under
// content/sounds/ (see sound_recipe.h). No recorded files are used.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Samples per second of every clip the game makes and of the mix.
inline constexpr int kAudioSampleRate = 44100;

struct AudioClip {
  std::string name;
  std::string path;            // content path of the recipe ("" for clips made in code)
  float length = 0;            // seconds
  int frequency = kAudioSampleRate;  // samples per second
  std::vector<float> samples;  // mono PCM in -1..1
  // Loop region in samples, used while a source loops: play to loopEnd, jump to loopStart.
  // loopEnd 0 means the end of the clip.
  size_t loopStart = 0;
  size_t loopEnd = 0;

  size_t sampleCount() const { return samples.size(); }
  size_t loopEndSample() const { return loopEnd > 0 && loopEnd <= samples.size() ? loopEnd : samples.size(); }
  size_t loopStartSample() const { return loopStart < loopEndSample() ? loopStart : 0; }
};

}  // namespace engine

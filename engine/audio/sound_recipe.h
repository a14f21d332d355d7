#pragma once
// Sound recipes: the JSON that describes how a clip is synthesized.
//
//   {"name": "shot", "length": 0.45, "gain": 0.9, "seed": 3,
//    "loop": {"start": 0.0, "end": 2.0, "crossfade": 0.05},          (optional)
//    "layers": [
//      {"wave": "noise",                  sine | square | saw | triangle | noise
//       "frequency": 0,                   Hz; for noise the hold rate (0 = white noise)
//       "sweep": {"to": 80, "shape": "exponential"},   frequency glide over the layer
//       "duty": 0.5,                      square only, 0.05..0.95
//       "vibrato": {"rate": 6, "depth": 20, "shape": "sine"},  frequency LFO, depth in Hz
//       "tremolo": {"rate": 18, "depth": 0.6, "shape": "sine"}, amplitude LFO, depth 0..1
//       "start": 0, "length": 0.3,        seconds; the layer's span inside the clip
//       "gain": 1, "drive": 0,            drive > 0 soft-clips the layer (tanh)
//       "decay": 40,                      1/s: a plain exponential fall (besides the envelope)
//       "envelope": {"attack": 0.001, "decay": 0.2, "sustain": 0, "release": 0, "curve": 3},
//       "filters": [{"type": "lowpass", "cutoff": 4000, "to": 300, "q": 0.7}]}]}
//
// A recipe without "layers" is one layer whose keys sit at the top level. Unknown keys,
// names and out-of-range values are refused with a DataError naming the file and the key.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"

namespace engine {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };
enum class SweepShape { Linear, Exponential };
enum class LfoShape { Sine, Triangle, Square };
enum class FilterType { LowPass, HighPass, BandPass };

struct Lfo {
  float rate = 0;   // Hz
  float depth = 0;  // vibrato: Hz; tremolo: 0..1
  LfoShape shape = LfoShape::Sine;
};

// Attack rises 0 -> 1, decay falls to the sustain level, release falls to 0 at the layer's
// end. `curve` bends the falling segments (1 linear, larger drops faster).
struct Envelope {
  float attack = 0, decay = 0, sustain = 1, release = 0, curve = 1;
};

struct FilterStage {
  FilterType type = FilterType::LowPass;
  float cutoff = 1000;    // Hz at the layer's start
  float cutoffEnd = -1;   // Hz at its end (exponential glide); < 0: no glide
  float q = 0.7071f;
};

struct SoundLayer {
  Waveform wave = Waveform::Sine;
  float frequency = 440;
  float sweepTo = -1;  // < 0: no sweep
  SweepShape sweepShape = SweepShape::Exponential;
  float duty = 0.5f;
  Lfo vibrato, tremolo;
  float start = 0;
  float length = -1;  // < 0: to the end of the clip
  float gain = 1;
  float drive = 0;
  float decayRate = 0;  // 1/s: a plain exponential fall exp(-decayRate * t), on top of the envelope
  Envelope envelope;
  std::vector<FilterStage> filters;
};

struct SoundRecipe {
  std::string name;
  float length = 0;  // seconds, 0 < length <= kMaxLength
  float gain = 1;
  uint32_t seed = 1;
  bool loop = false;
  float loopStart = 0, loopEnd = 0, loopCrossfade = 0;  // seconds
  std::vector<SoundLayer> layers;

  static constexpr float kMaxLength = 30;
  static constexpr size_t kMaxLayers = 16;
};

// Reads and checks a recipe; `file` names it in messages. Throws DataError.
SoundRecipe ParseSoundRecipe(const Json& json, const std::string& file);

}  // namespace engine

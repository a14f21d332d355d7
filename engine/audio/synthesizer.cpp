/*
 * Renders a SoundRecipe to mono float samples. LoadSoundRecipe parses the file and calls
 * SynthesizeClip, which has RenderLayer add each layer into one buffer, blends the loop's tail
 * into its start, then applies the clip gain and clamps. For each sample a layer works out its
 * frequency, oscillator value, filters, drive and finally amplitude, so the envelope scales the
 * driven signal and does not change how hard it is driven. Phase, noise and filter memory are
 * local to one RenderLayer call, so no layer affects another's sound.
 */
#include "engine/audio/synthesizer.h"

#include <algorithm>
#include <cmath>

#include "engine/data/scene_builder.h"

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Small deterministic generator for noise (xorshift32).
struct Noise {
  // Must never be 0, since the shifts and xors would then yield 0 forever; hence the substitute
  // for a zero seed.
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The shift leaves 24 bits, which a float holds exactly; 0 maps to -1 and 16777215 to about 1.
    return static_cast<float>(state >> 8) * (2.0f / 16777215.0f) - 1.0f;  // -1..1
  }
};

// A triangle through 0 at phase 0, peaking at +1 at 0.25 and -1 at 0.75 (like a sine).
double Triangle(double ph) {
  if (ph < 0.25) return 4.0 * ph;
  if (ph < 0.75) return 2.0 - 4.0 * ph;
  return 4.0 * ph - 4.0;
}

float LfoValue(const Lfo& l, double t) {
  // Only the fraction of the cycle count matters: rate 6 at t = 0.125 gives 0.75, where the
  // triangle is at -1.
  double ph = l.rate * t;
  ph -= std::floor(ph);
  switch (l.shape) {
    case LfoShape::Sine: return static_cast<float>(std::sin(kTwoPi * ph));
    case LfoShape::Triangle: return static_cast<float>(Triangle(ph));
    case LfoShape::Square: return ph < 0.5 ? 1.0f : -1.0f;
  }
  return 0;
}

// Softens the step of a square or saw wave (polynomial band-limited step) to cut aliasing.
double PolyBlep(double t, double dt) {
  // A phase that stands still has no step to soften, and dt is a divisor below.
  if (dt <= 0) return 0;
  // Just after the jump the correction runs from -1 to 0, just before it from 0 to 1. With dt =
  // 0.1, phase 0.05 gives -0.25 and phase 0.95 gives 0.25.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0;
}

float EnvelopeLevel(const Envelope& e, double t, double length) {
  auto held = [&](double u) -> double {  // attack, decay, sustain without release
    if (u < e.attack) return e.attack > 0 ? u / e.attack : 1.0;
    u -= e.attack;
    if (u < e.decay) return e.sustain + (1.0 - e.sustain) * std::pow(1.0 - u / e.decay, e.curve);
    return e.sustain;
  };
  // Release starts from whatever level was reached by then. With length 1, release 0.4, a held
  // level of 0.5 and curve 1, t = 0.8 is halfway through the release and gives 0.25.
  double releaseAt = std::max(0.0, length - e.release);
  if (e.release <= 0 || t < releaseAt) return static_cast<float>(held(t));
  // Capped at 1 because a negative base with a fractional curve would make pow return NaN.
  double x = std::min(1.0, (t - releaseAt) / e.release);
  return static_cast<float>(held(releaseAt) * std::pow(1.0 - x, e.curve));
}

// A biquad (audio cookbook formulas), transposed direct form II.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
  // Replaces the coefficients but keeps z1 and z2, so a gliding cutoff does not reset the filter
  // in mid-sound.
  void Set(FilterType type, double cutoff, double q, double rate) {
    // Keeps the cutoff below half the sample rate: at 44100 Hz the ceiling is 19845, so a 20000 Hz
    // recipe value is lowered.
    cutoff = std::clamp(cutoff, 10.0, rate * 0.45);
    double w = kTwoPi * cutoff / rate, cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    double a0 = 1 + alpha;
    switch (type) {
      case FilterType::LowPass: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2; break;
      case FilterType::HighPass: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2; break;
      case FilterType::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;
    }
    a1 = -2 * cw;
    a2 = 1 - alpha;
    b0 /= a0; b1 /= a0; b2 /= a0; a1 /= a0; a2 /= a0;
  }
  double Run(double x) {
    // The order matters: y needs the old z1, and z1 needs the old z2, so z2 is updated last.
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

double Glide(double from, double to, double x, SweepShape shape) {
  if (to < 0) return from;
  // A ratio needs two positive ends, so a sweep to or from 0 Hz falls through to the linear form.
  // From 400 to 100 at x = 0.5, exponential gives 200 and linear 250.
  if (shape == SweepShape::Exponential && from > 0 && to > 0) return from * std::pow(to / from, x);
  return from + (to - from) * x;
}

// Adds one layer into `out` (which spans `total` samples).
// A layer that reaches the end of the clip runs on to `renderedLength` (the loop's tail).
void RenderLayer(const SoundLayer& layer, uint32_t seed, int rate, std::vector<float>& out, double clipLength,
                 double renderedLength) {
  const size_t first = static_cast<size_t>(std::llround(layer.start * rate));
  // Half a sample of tolerance absorbs rounding. Such a layer's length is stretched to the
  // rendered end, so its sweep and release also finish there instead of at the clip's end.
  const bool toEnd = layer.length <= 0 || layer.start + layer.length >= clipLength - 0.5 / rate;
  double length = toEnd ? renderedLength - layer.start : layer.length;
  // Also keeps the unsigned subtraction below from wrapping.
  if (length <= 0 || first >= out.size()) return;
  const size_t count = std::min(out.size() - first, static_cast<size_t>(std::llround(length * rate)));

  Noise noise(seed);
  double phase = 0;
  float heldA = noise.Next(), heldB = noise.Next();  // value noise endpoints
  std::vector<Biquad> filters(layer.filters.size());
  // Scales the tanh curve so that an input of 1 still comes out as 1.
  const double driveNorm = layer.drive > 0 ? std::tanh(1.0 + layer.drive) : 1.0;

  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double x = t / length;
    double f = Glide(layer.frequency, layer.sweepTo, x, layer.sweepShape);
    if (layer.vibrato.rate > 0) f += layer.vibrato.depth * LfoValue(layer.vibrato, t);
    // Vibrato can push the frequency below 0, which is held at 0. The upper limit keeps dt under
    // half a cycle, so the phase wraps at most once per sample.
    f = std::clamp(f, 0.0, rate * 0.49);
    const double dt = f / rate;

    double s = 0;
    switch (layer.wave) {
      case Waveform::Sine: s = std::sin(kTwoPi * phase); break;
      case Waveform::Square:
        s = phase < layer.duty ? 1.0 : -1.0;
        s += PolyBlep(phase, dt);
        // The wave falls at phase `duty`, so the phase is shifted to put that edge at 0: duty 0.25
        // and phase 0.3 give 0.05 past the edge.
        s -= PolyBlep(std::fmod(phase + 1.0 - layer.duty, 1.0), dt);
        break;
      case Waveform::Saw: s = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
      case Waveform::Triangle: s = Triangle(phase); break;
      case Waveform::Noise:
        if (f <= 0) {
          s = noise.Next();
        } else {
          s = heldA + (heldB - heldA) * phase;
        }
        break;
    }
    phase += dt;
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      if (layer.wave == Waveform::Noise) {
        // The old end point becomes the new start, so the interpolated noise stays continuous.
        heldA = heldB;
        heldB = noise.Next();
      }
    }

    // Coefficients are refreshed every 16 samples to save the trigonometry. Sample 0 is included,
    // as an unset Biquad passes its input unchanged.
    if ((i & 15) == 0)
      for (size_t k = 0; k < filters.size(); ++k) {
        const FilterStage& fs = layer.filters[k];
        filters[k].Set(fs.type, Glide(fs.cutoff, fs.cutoffEnd, x, SweepShape::Exponential), fs.q, rate);
      }
    for (auto& bq : filters) s = bq.Run(s);
    if (layer.drive > 0) s = std::tanh(s * (1.0 + layer.drive)) / driveNorm;

    double amp = layer.gain * EnvelopeLevel(layer.envelope, t, length);
    if (layer.decayRate > 0) amp *= std::exp(-layer.decayRate * t);
    if (layer.tremolo.rate > 0)
      amp *= 1.0 - layer.tremolo.depth * 0.5 * (1.0 + LfoValue(layer.tremolo, t));
    out[first + i] += static_cast<float>(s * amp);
  }
}

}  // namespace

std::shared_ptr<AudioClip> SynthesizeClip(const SoundRecipe& recipe, int sampleRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = recipe.name;
  clip->frequency = sampleRate;
  const size_t count = static_cast<size_t>(std::llround(recipe.length * sampleRate));

  // A looping clip is rendered a little past its loop end, and that tail is faded into the
  // loop's start, so the jump from end to start continues the sound without a click.
  size_t fade = 0, loopStart = 0, loopEnd = count;
  if (recipe.loop) {
    loopStart = static_cast<size_t>(std::llround(recipe.loopStart * sampleRate));
    loopEnd = std::min(count, static_cast<size_t>(std::llround(recipe.loopEnd * sampleRate)));
    fade = std::min(static_cast<size_t>(std::llround(recipe.loopCrossfade * sampleRate)), loopEnd - loopStart);
  }
  // With a 2 s clip looping to its end and a 0.05 s crossfade at 44100 Hz, count is 88200, fade
  // 2205 and rendered 90405.
  const size_t rendered = std::max(count, loopEnd + fade);
  const double renderedLength = static_cast<double>(rendered) / sampleRate;

  std::vector<float> mix(rendered, 0.0f);
  // The layer index enters the seed so that noise layers of one recipe differ; the unsigned
  // arithmetic may wrap.
  for (size_t i = 0; i < recipe.layers.size(); ++i)
    RenderLayer(recipe.layers[i], recipe.seed * 2654435761u + static_cast<uint32_t>(i) * 40503u + 1u, sampleRate,
                mix, recipe.length, renderedLength);
  // At i = 0 the loop start takes the sample that follows the loop end, then returns gradually to
  // its own sound. As fade is no longer than the loop, the writes stay below loopEnd and never
  // touch the tail being read.
  for (size_t i = 0; i < fade; ++i) {
    float w = static_cast<float>(i) / static_cast<float>(fade);
    mix[loopStart + i] = mix[loopStart + i] * w + mix[loopEnd + i] * (1.0f - w);
  }
  // The tail past the clip is dropped only after the blend has used it.
  mix.resize(count);
  for (float& s : mix) s = std::clamp(s * recipe.gain, -1.0f, 1.0f);

  clip->samples = std::move(mix);
  // Taken from the rounded sample count, so it matches the samples exactly and may differ slightly
  // from the recipe's length.
  clip->length = static_cast<float>(count) / static_cast<float>(sampleRate);
  if (recipe.loop) {
    clip->loopStart = loopStart;
    clip->loopEnd = loopEnd;
  }
  return clip;
}

std::shared_ptr<AudioClip> LoadSoundRecipe(const std::string& contentPath) {
  Json json = SceneBuilder::ParseFile(contentPath);
  auto clip = SynthesizeClip(RefuseUnexpectedValues(contentPath, [&] { return ParseSoundRecipe(json, contentPath); }));
  clip->path = contentPath;
  return clip;
}

}  // namespace engine

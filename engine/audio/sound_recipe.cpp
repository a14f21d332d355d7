/*
 * Turns recipe JSON into a checked SoundRecipe, stopping at the first bad value with a DataError.
 * A Reader wraps each JSON object and records the keys it is asked about, and a final
 * CheckNoOtherKeys compares the object with that record. ParseSoundRecipe reads the clip length
 * first because loop and layer limits depend on it, then passes each layer to ReadLayer, which
 * opens nested Readers for sweeps, LFOs, envelope and filters. Each nested Reader carries its
 * dotted path, so messages point at the exact key.
 */
#include "engine/audio/sound_recipe.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/data/content.h"

namespace engine {
namespace {

// Reads one JSON object, refusing keys it was not asked about.
class Reader {
 public:
  // Keeps only a reference to the JSON, so the document must outlive the Reader.
  Reader(const Json& j, std::string file, std::string where) : j_(j), file_(std::move(file)), where_(std::move(where)) {
    if (!j_.is_object()) Fail("", "expected an object");
  }

  // Joins the object's path and the key: "layers[0].sweep" with "to" reports 'layers[0].sweep.to'.
  // An empty key names the object itself, and at the top level the quoted part is dropped.
  [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
    std::string at = where_;
    if (!key.empty()) at += at.empty() ? key : "." + key;
    throw DataError(file_ + ": sound recipe" + (at.empty() ? "" : " '" + at + "'") + ": " + what);
  }

  bool Has(const char* key) const { return j_.contains(key); }
  const Json& At(const char* key) const { return j_.at(key); }
  std::string Path(const std::string& key) const { return where_.empty() ? key : where_ + "." + key; }

  // An absent key returns the fallback without a range check, which lets callers pass -1 for "not
  // given" even where a written -1 would be refused.
  float Number(const char* key, float fallback, float lo, float hi) {
    seen_.push_back(key);
    if (!j_.contains(key)) return fallback;
    const Json& v = j_[key];
    if (!v.is_number()) Fail(key, "expected a number");
    double d = v.get<double>();
    // NaN compares false with both bounds, so it needs the separate finite test.
    if (!std::isfinite(d) || d < lo || d > hi)
      Fail(key, "must be from " + Format(lo) + " to " + Format(hi) + ", got " + Format(d));
    return static_cast<float>(d);
  }

  template <class E>
  E Name(const char* key, E fallback, std::initializer_list<std::pair<const char*, E>> names) {
    // The key is recorded before the lookup, so it counts as known whether or not it is present.
    seen_.push_back(key);
    if (!j_.contains(key)) return fallback;
    const Json& v = j_[key];
    std::string list;
    for (const auto& [n, e] : names) list += std::string(list.empty() ? "" : ", ") + n;
    if (!v.is_string()) Fail(key, "expected one of " + list);
    for (const auto& [n, e] : names)
      if (v.get<std::string>() == n) return e;
    Fail(key, "unknown name '" + v.get<std::string>() + "' (expected one of " + list + ")");
  }

  std::string Text(const char* key, const std::string& fallback) {
    seen_.push_back(key);
    if (!j_.contains(key)) return fallback;
    if (!j_[key].is_string()) Fail(key, "expected a string");
    return j_[key].get<std::string>();
  }

  // Marks a key as known without reading it, for values fetched through Has and At, such as nested
  // objects and lists.
  void Accept(const char* key) { seen_.push_back(key); }

  // Call last: every key of the object must have been read.
  void CheckNoOtherKeys() const {
    for (auto it = j_.begin(); it != j_.end(); ++it) {
      bool known = false;
      for (const char* k : seen_) known = known || it.key() == k;
      if (!known) Fail(it.key(), "unknown key");
    }
  }

 private:
  // Uses %g so that limits read naturally in messages, 20000 rather than 20000.000000.
  static std::string Format(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
  }
  const Json& j_;
  std::string file_, where_;
  // Holds pointers, not copies, so keys must outlive the Reader; the callers here pass string
  // literals. Repeated entries are harmless.
  std::vector<const char*> seen_;
};

constexpr float kMaxHz = 20000;

// The caller sets maxDepth because the unit differs: vibrato depth is in Hz, tremolo depth a
// fraction up to 1. Without "rate" the LFO stays at 0, which RenderLayer treats as off.
Lfo ReadLfo(const Json& j, const std::string& file, const std::string& where, float maxDepth) {
  Reader r(j, file, where);
  Lfo l;
  l.rate = r.Number("rate", 0, 0, 1000);
  l.depth = r.Number("depth", 0, 0, maxDepth);
  l.shape = r.Name<LfoShape>("shape", LfoShape::Sine,
                             {{"sine", LfoShape::Sine}, {"triangle", LfoShape::Triangle}, {"square", LfoShape::Square}});
  r.CheckNoOtherKeys();
  return l;
}

FilterStage ReadFilter(const Json& j, const std::string& file, const std::string& where) {
  Reader r(j, file, where);
  FilterStage f;
  f.type = r.Name<FilterType>("type", FilterType::LowPass,
                              {{"lowpass", FilterType::LowPass}, {"highpass", FilterType::HighPass},
                               {"bandpass", FilterType::BandPass}});
  // Checked before the read, so the 1000 Hz fallback below cannot stand in for a forgotten cutoff.
  if (!r.Has("cutoff")) r.Fail("cutoff", "a filter needs a cutoff in Hz");
  f.cutoff = r.Number("cutoff", 1000, 10, kMaxHz);
  // A written value is at least 10, so the negative fallback stays an unambiguous "no glide".
  f.cutoffEnd = r.Number("to", -1, 10, kMaxHz);
  f.q = r.Number("q", 0.7071f, 0.1f, 20);
  r.CheckNoOtherKeys();
  return f;
}

// Reads the layer keys of `r`; the caller checks for other keys.
SoundLayer ReadLayer(Reader& r, const std::string& file, float clipLength) {
  SoundLayer l;
  // The waveform is read first because the default frequency depends on it: 0 for noise, which
  // draws a new random value per sample, and 440 Hz for the rest.
  l.wave = r.Name<Waveform>("wave", Waveform::Sine,
                            {{"sine", Waveform::Sine}, {"square", Waveform::Square}, {"saw", Waveform::Saw},
                             {"triangle", Waveform::Triangle}, {"noise", Waveform::Noise}});
  l.frequency = r.Number("frequency", l.wave == Waveform::Noise ? 0.0f : 440.0f, 0, kMaxHz);
  r.Accept("sweep");
  if (r.Has("sweep")) {
    Reader s(r.At("sweep"), file, r.Path("sweep"));
    if (!s.Has("to")) s.Fail("to", "a sweep needs a target frequency \"to\" in Hz");
    l.sweepTo = s.Number("to", -1, 0, kMaxHz);
    l.sweepShape = s.Name<SweepShape>("shape", SweepShape::Exponential,
                                      {{"linear", SweepShape::Linear}, {"exponential", SweepShape::Exponential}});
    s.CheckNoOtherKeys();
  }
  l.duty = r.Number("duty", 0.5f, 0.05f, 0.95f);
  r.Accept("vibrato");
  if (r.Has("vibrato")) l.vibrato = ReadLfo(r.At("vibrato"), file, r.Path("vibrato"), kMaxHz);
  r.Accept("tremolo");
  if (r.Has("tremolo")) l.tremolo = ReadLfo(r.At("tremolo"), file, r.Path("tremolo"), 1);
  l.start = r.Number("start", 0, 0, clipLength);
  l.length = r.Number("length", -1, 0, SoundRecipe::kMaxLength);
  // Number lets an explicit 0 through, so it is refused here. The Has test matters because an
  // absent length stays at -1, meaning "to the end of the clip".
  if (r.Has("length") && l.length <= 0) r.Fail("length", "must be above 0");
  l.gain = r.Number("gain", 1, 0, 4);
  l.drive = r.Number("drive", 0, 0, 50);
  l.decayRate = r.Number("decay", 0, 0, 10000);
  r.Accept("envelope");
  if (r.Has("envelope")) {
    // With an empty envelope object the level stays at 1 throughout: no attack, decay or release,
    // and full sustain.
    Reader e(r.At("envelope"), file, r.Path("envelope"));
    l.envelope.attack = e.Number("attack", 0, 0, SoundRecipe::kMaxLength);
    l.envelope.decay = e.Number("decay", 0, 0, SoundRecipe::kMaxLength);
    l.envelope.sustain = e.Number("sustain", 1, 0, 1);
    l.envelope.release = e.Number("release", 0, 0, SoundRecipe::kMaxLength);
    l.envelope.curve = e.Number("curve", 1, 0.1f, 10);
    e.CheckNoOtherKeys();
  }
  r.Accept("filters");
  if (r.Has("filters")) {
    const Json& fs = r.At("filters");
    if (!fs.is_array()) r.Fail("filters", "expected a list of filters");
    if (fs.size() > 4) r.Fail("filters", "at most 4 filters per layer");
    for (size_t i = 0; i < fs.size(); ++i)
      l.filters.push_back(ReadFilter(fs[i], file, r.Path("filters[" + std::to_string(i) + "]")));
  }
  return l;
}

}  // namespace

SoundRecipe ParseSoundRecipe(const Json& json, const std::string& file) {
  Reader r(json, file, "");
  SoundRecipe recipe;
  // A recipe without a name is called after its file.
  recipe.name = r.Text("name", file);
  if (!r.Has("length")) r.Fail("length", "a sound recipe needs a \"length\" in seconds");
  recipe.length = r.Number("length", 0, 0, SoundRecipe::kMaxLength);
  if (recipe.length <= 0) r.Fail("length", "must be above 0");
  recipe.gain = r.Number("gain", 1, 0, 4);
  // The upper limit fits in uint32_t, so the cast cannot overflow; a fraction is cut off, 2.7
  // giving seed 2.
  recipe.seed = static_cast<uint32_t>(r.Number("seed", 1, 0, 1e9f));
  r.Accept("comment");  // a content tool's note on a file it wrote

  r.Accept("loop");
  if (r.Has("loop")) {
    Reader l(r.At("loop"), file, "loop");
    recipe.loop = true;
    // The defaults span the whole clip, so an empty "loop" object is enough to loop all of it.
    recipe.loopStart = l.Number("start", 0, 0, recipe.length);
    recipe.loopEnd = l.Number("end", recipe.length, 0, recipe.length);
    recipe.loopCrossfade = l.Number("crossfade", 0, 0, recipe.length);
    // SynthesizeClip subtracts these points as unsigned sample positions, where an end before the
    // start would wrap to a huge count.
    if (recipe.loopEnd <= recipe.loopStart) l.Fail("end", "the loop must end after it starts");
    if (recipe.loopCrossfade > recipe.loopEnd - recipe.loopStart)
      l.Fail("crossfade", "must not be longer than the loop");
    l.CheckNoOtherKeys();
  }

  r.Accept("layers");
  // With "layers" present, layer-only keys such as "wave" at the top level are never read, so the
  // final check refuses them. Each layer has its own Reader, and so its own record of known keys.
  if (r.Has("layers")) {
    const Json& layers = r.At("layers");
    if (!layers.is_array() || layers.empty()) r.Fail("layers", "expected a non-empty list of layers");
    if (layers.size() > SoundRecipe::kMaxLayers)
      r.Fail("layers", "at most " + std::to_string(SoundRecipe::kMaxLayers) + " layers");
    for (size_t i = 0; i < layers.size(); ++i) {
      Reader lr(layers[i], file, "layers[" + std::to_string(i) + "]");
      recipe.layers.push_back(ReadLayer(lr, file, recipe.length));
      lr.CheckNoOtherKeys();
    }
  } else {
    // The flat form reads clip and layer keys through the same Reader. "length" then serves both,
    // so the single layer spans the whole clip.
    recipe.layers.push_back(ReadLayer(r, file, recipe.length));
  }
  // Must follow both branches, because in the flat form the layer keys become known only inside
  // ReadLayer.
  r.CheckNoOtherKeys();
  return recipe;
}

}  // namespace engine

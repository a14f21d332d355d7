// Audio: the cost of synthesizing a clip from its recipe and of mixing many sources.
// "x realtime" is how many seconds of sound one second of CPU mixes or renders.
#include <benchmark/benchmark.h>

#include "engine/audio/audio.h"
#include "engine/core/transform.h"
#include "engine/data/scene_builder.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

const char* kExplosionLike = R"({"length": 2.0, "seed": 7, "layers": [
  {"wave": "noise", "gain": 0.75, "drive": 2, "envelope": {"attack": 0.006, "decay": 1.95, "sustain": 0, "curve": 2.2},
   "filters": [{"type": "lowpass", "cutoff": 1400, "to": 110, "q": 0.8}]},
  {"wave": "sine", "frequency": 70, "sweep": {"to": 28}, "length": 1.3, "gain": 0.45,
   "envelope": {"attack": 0.004, "decay": 1.25, "sustain": 0, "curve": 2}},
  {"wave": "noise", "frequency": 2500, "length": 0.5, "gain": 0.25, "filters": [{"type": "highpass", "cutoff": 1800}]}]})";

void BM_SynthesizeTwoSecondRecipe(benchmark::State& state) {
  // Parsed once outside the timed loop, so only the synthesis is measured.
  SoundRecipe recipe = ParseSoundRecipe(SceneBuilder::Parse(kExplosionLike, "bench.json"), "bench.json");
  for (auto _ : state) benchmark::DoNotOptimize(SynthesizeClip(recipe));
  // With kIsRate the library divides by elapsed time: 100 iterations of this 2 s clip in 0.5 s
  // show as 400.
  state.counters["x realtime"] =
      benchmark::Counter(recipe.length * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SynthesizeTwoSecondRecipe)->Unit(benchmark::kMillisecond);

void BM_MixPositionalSources(benchmark::State& state) {
  testing::TestWorld tw;
  RegisterAudioTypes();
  AudioSystem& audio = AudioSystem::Of(tw.world());
  auto clip = SynthesizeClip(ParseSoundRecipe(
      SceneBuilder::Parse(R"({"length": 1, "wave": "saw", "frequency": 110, "loop": {"crossfade": 0.05}})", "b.json"),
      "b.json"));
  GameObject* ears = tw.Create("camera");
  ears->AddComponent<AudioListener>();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    GameObject* go = tw.Create("speaker");
    // Rows of eight, 3 apart across and 4 apart in depth: speaker 0 stands at (-12, 0, 2) and
    // speaker 9 at (-9, 0, 6).
    go->transform()->SetPosition(Vec3(static_cast<float>(i % 8) * 3 - 12, 0, static_cast<float>(i / 8) * 4 + 2));
    AudioSource* s = go->AddComponent<AudioSource>();
    s->clip = AssetRef<AudioClip>("", clip);
    // The clip lasts one second, so without looping the sources would run out and later iterations
    // would mix less than earlier ones.
    s->loop = true;
    s->spatialBlend = 1;
    // Spreads the pitches from 0.8 to just under 1.4, so the sources step through the shared clip
    // at different rates. With 8 sources, speaker 4 gets 1.1.
    s->pitch = 0.8f + 0.6f * static_cast<float>(i) / static_cast<float>(n);
    s->Play();
  }
  // Two floats per frame, allocated once and overwritten by each block so that allocation stays
  // out of the timing.
  std::vector<float> out(2 * AudioSystem::kBlockFrames);
  for (auto _ : state) {
    audio.Render(out.data(), AudioSystem::kBlockFrames);
    benchmark::DoNotOptimize(out.data());
  }
  // Frames mixed divided by the sample rate give seconds of sound. The cast to double comes first,
  // so the division keeps its fraction.
  state.counters["x realtime"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * AudioSystem::kBlockFrames / AudioSystem::kSampleRate,
      benchmark::Counter::kIsRate);
}
// Each argument is a speaker count, read through state.range(0); they fill 1, 4 and 16 rows.
BENCHMARK(BM_MixPositionalSources)->Arg(8)->Arg(32)->Arg(128);

}  // namespace

BENCHMARK_MAIN();

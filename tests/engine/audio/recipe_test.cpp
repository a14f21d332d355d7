// Sound recipes: every recipe of the game renders the same samples every time, at its
// length; the oscillators, envelopes and loop points do what the recipe says; bad recipes
// are refused with a message naming the file and the key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/audio/audio.h"
#include "engine/data/content.h"
#include "engine/data/scene_builder.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

// Renders sound recipes to clips and measures the samples: peak level over a time window, rising
// zero crossings for pitch, and the step across the loop point. Inline JSON takes the path Parse,
// ParseSoundRecipe, SynthesizeClip, while the game's own recipes are loaded from the content root
// by LoadSoundRecipe. The failure tests catch the DataError that parsing or scene loading throws
// and search its text for the file and the key.
std::shared_ptr<AudioClip> Render(const std::string& json) {
  return SynthesizeClip(ParseSoundRecipe(SceneBuilder::Parse(json, "test.json"), "test.json"));
}

// Takes the window in seconds and turns it into the sample range [a, b), with b cut to the clip's
// end. An empty window gives 0.
float Peak(const AudioClip& c, double from, double to) {
  size_t a = static_cast<size_t>(from * c.frequency), b = std::min(c.sampleCount(), static_cast<size_t>(to * c.frequency));
  float p = 0;
  for (size_t i = a; i < b; ++i) p = std::max(p, std::fabs(c.samples[i]));
  return p;
}

// Counts steps from below zero to zero or above, one per cycle for a plain wave. A sample of
// exactly 0 is counted once, on arrival. The loop starts at a + 1 because it looks back one
// sample, so a wave starting at zero has no crossing counted there.
int RisingZeroCrossings(const AudioClip& c, double from, double to) {
  size_t a = static_cast<size_t>(from * c.frequency), b = std::min(c.sampleCount(), static_cast<size_t>(to * c.frequency));
  int n = 0;
  for (size_t i = a + 1; i < b; ++i) n += c.samples[i - 1] < 0 && c.samples[i] >= 0;
  return n;
}

// Walks the sounds folder, so a newly added recipe is covered without touching the test. Each
// recipe is rendered twice and compared sample for sample, and the length is read from the JSON
// itself rather than from the loaded clip.
TEST(SoundRecipes, EveryGameSoundRendersTheSameSamplesAtItsLength) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Content::Root() / "sounds")) {
    if (entry.path().extension() != ".json") continue;
    const std::string path = "sounds/" + entry.path().filename().string();
    SCOPED_TRACE(path);
    // Collects the file names without extension, to check below that the named sounds exist.
    names.insert(entry.path().stem().string());
    auto a = LoadSoundRecipe(path), b = LoadSoundRecipe(path);
    const float length = SceneBuilder::ParseFile(path)["length"].get<float>();
    EXPECT_EQ(a->sampleCount(), static_cast<size_t>(std::llround(length * 44100)));
    EXPECT_NEAR(a->length, length, 1e-4);
    EXPECT_EQ(a->frequency, 44100);
    EXPECT_TRUE(a->samples == b->samples) << "two renders differ";
    const float peak = Peak(*a, 0, a->length);
    EXPECT_GT(peak, 0.1f) << "nearly silent";
    EXPECT_LE(peak, 1.0f);
    EXPECT_LT(a->loopStartSample(), a->loopEndSample());
  }
  for (const char* needed : {"click", "footstep", "punch", "whoosh", "shot", "explosion", "rotor_loop", "siren",
                             "laser_hum", "hit", "reload"})
    EXPECT_TRUE(names.count(needed)) << "missing sounds/" << needed << ".json";
}

TEST(SoundRecipes, LoopingSoundsHaveLoopPointsAndJoinSmoothly) {
  for (const char* path : {"sounds/rotor_loop.json", "sounds/siren.json", "sounds/laser_hum.json"}) {
    SCOPED_TRACE(path);
    auto c = LoadSoundRecipe(path);
    ASSERT_GT(c->loopEnd, 0u);
    // The largest change between neighbouring samples inside the clip is the yardstick: a jump
    // from the loop's last sample to its first that is no larger will not stand out as a click.
    // The end is exclusive, hence loopEndSample() - 1.
    float largestStep = 0;
    for (size_t i = 1; i < c->sampleCount(); ++i) largestStep = std::max(largestStep, std::fabs(c->samples[i] - c->samples[i - 1]));
    EXPECT_LE(std::fabs(c->samples[c->loopStartSample()] - c->samples[c->loopEndSample() - 1]), largestStep);
  }
}

TEST(SoundRecipes, OscillatorsPlayTheirFrequency) {
  for (const char* wave : {"sine", "square", "saw", "triangle"}) {
    SCOPED_TRACE(wave);
    // At 441 Hz a cycle is exactly 100 samples, and 0.5 s holds 220.5 cycles. The tolerance of 2
    // covers the partial cycle and the uncounted start.
    auto c = Render(std::string(R"({"length": 0.5, "wave": ")") + wave + R"(", "frequency": 441, "gain": 0.5})");
    EXPECT_NEAR(RisingZeroCrossings(*c, 0, 0.5), 220, 2);
  }
  // A linear sweep from 200 to 800 Hz gains 60 Hz in each 0.1 s, so the first window averages 230
  // Hz, or 23 cycles, and the last 770 Hz, or 77 cycles.
  auto sweep = Render(R"({"length": 1, "frequency": 200, "sweep": {"to": 800, "shape": "linear"}})");
  EXPECT_NEAR(RisingZeroCrossings(*sweep, 0, 0.1), 23, 2);     // about 200..260 Hz
  EXPECT_NEAR(RisingZeroCrossings(*sweep, 0.9, 1.0), 77, 2);   // about 740..800 Hz
}

TEST(SoundRecipes, EnvelopeShapesTheLevel) {
  // The level rises to 1 at 0.1 s, falls to 0.5 at 0.2 s, holds, and is released from 0.4 s to the
  // end at 0.5 s. At 1000 Hz even a 0.01 s window holds ten cycles, so its peak follows the
  // envelope closely.
  auto c = Render(R"({"length": 0.5, "frequency": 1000,
                      "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.1}})");
  EXPECT_LT(Peak(*c, 0, 0.02), 0.25f);          // rising
  EXPECT_NEAR(Peak(*c, 0.095, 0.105), 1.0f, 0.05f);
  EXPECT_NEAR(Peak(*c, 0.25, 0.35), 0.5f, 0.02f);  // sustained
  EXPECT_LT(Peak(*c, 0.49, 0.5), 0.06f);         // released
  // This top-level decay is an exponential rate, not a time like the one in the envelope: after
  // 0.1 s the level is exp(-40 * 0.1) = exp(-4), about 0.018.
  auto decaying = Render(R"({"length": 0.2, "frequency": 1000, "decay": 40})");
  EXPECT_NEAR(Peak(*decaying, 0.099, 0.101), std::exp(-4.0f), 0.01f);
}

TEST(SoundRecipes, NoiseFollowsTheSeed) {
  auto a = Render(R"({"length": 0.1, "wave": "noise", "seed": 4})");
  auto b = Render(R"({"length": 0.1, "wave": "noise", "seed": 4})");
  auto c = Render(R"({"length": 0.1, "wave": "noise", "seed": 5})");
  EXPECT_TRUE(a->samples == b->samples);
  EXPECT_FALSE(a->samples == c->samples);
  // Guards against two equal but silent renders passing the comparison above.
  EXPECT_GT(Peak(*a, 0, 0.1), 0.5f);
}

TEST(SoundRecipes, LoopCrossfadeRemovesTheJumpAtTheLoopPoint) {
  // 100.25 cycles: without a crossfade the loop jumps from the crest back to zero.
  struct Case {
    const char* crossfade;
    float minJump, maxJump;
  } cases[] = {{"0", 0.9f, 1.1f}, {"0.05", 0.0f, 0.03f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.crossfade);
    auto c = Render(std::string(R"({"length": 1.0025, "frequency": 100, "loop": {"crossfade": )") + k.crossfade + "}}");
    // Playback goes from the sample before the loop end straight to the loop start, so this
    // difference is the jump heard. It is about 1 without a crossfade and at most 0.03 with one of
    // 0.05 s.
    float jump = std::fabs(c->samples[c->loopStartSample()] - c->samples[c->loopEndSample() - 1]);
    EXPECT_GE(jump, k.minJump);
    EXPECT_LE(jump, k.maxJump);
  }
}

TEST(SoundRecipes, BadRecipesAreRefusedWithTheFileAndTheKey) {
  // Each text is well-formed JSON, so the refusal has to come from reading the recipe. The message
  // is a fragment to look for, often the key in quotes, with the full path for nested keys such as
  // 'layers[0].gain'.
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({})", "needs a \"length\""},
      {R"({"length": -1})", "'length'"},
      {R"({"length": 100})", "'length'"},
      {R"([1, 2])", "expected an object"},
      {R"({"length": 1, "wave": "sinus"})", "unknown name 'sinus'"},
      {R"({"length": 1, "frequncy": 440})", "'frequncy': unknown key"},
      {R"({"length": 1, "frequency": "high"})", "expected a number"},
      {R"({"length": 1, "layers": []})", "'layers'"},
      {R"({"length": 1, "layers": [{"wave": "saw", "gain": 9}]})", "'layers[0].gain'"},
      {R"({"length": 1, "filters": [{"type": "lowpass"}]})", "cutoff"},
      {R"({"length": 1, "filters": [{"type": "comb", "cutoff": 100}]})", "unknown name 'comb'"},
      {R"({"length": 1, "loop": {"start": 0.5, "end": 0.2}})", "'loop.end'"},
      {R"({"length": 1, "sweep": {"shape": "linear"}})", "'sweep.to'"},
      {R"({"length": 1, "envelope": {"sustain": 2}})", "'envelope.sustain'"},
      {R"({"length": 1, "name": 5})", "'name': expected a string"},
      {R"({"length": 1, "gain": 1e300})", "'gain': must be from 0 to 4"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.json);
    try {
      // The two source names differ on purpose: finding "sounds/bad.json" in the message shows
      // that it carries the name given to ParseSoundRecipe.
      ParseSoundRecipe(SceneBuilder::Parse(k.json, "bad.json"), "sounds/bad.json");
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("sounds/bad.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
    }
  }
}

TEST(SoundRecipes, SceneWithABrokenOrMissingSoundIsRefusedWhole) {
  testing::TestWorld tw;
  // The scene names the component type as text, so the audio types have to be registered before
  // loading.
  RegisterAudioTypes();
  const std::filesystem::path root = Content::Root();
  // The content root is shared state: it is switched to the fixtures here and must be put back at
  // the end, or later tests would look for the game's sounds in the wrong folder.
  Content::SetRoot(std::filesystem::path(SKYHOOK_TEST_FIXTURES) / "content");
  for (const char* clip : {"sounds/broken.json", "sounds/unknown_wave.json", "sounds/missing.json"}) {
    SCOPED_TRACE(clip);
    const std::string scene = std::string(R"({"objects": [{"name": "speaker", "components": [
        {"type": "AudioSource", "fields": {"clip": ")") + clip + R"("}}]}]})";
    try {
      tw.Load(scene, "scene.json");
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(clip), std::string::npos) << e.what();
    }
    // A refused scene leaves nothing behind; the speaker object must not survive the failed clip.
    EXPECT_TRUE(tw.world().AllGameObjects().empty());
  }
  Content::SetRoot(root);
}

}  // namespace
}  // namespace engine

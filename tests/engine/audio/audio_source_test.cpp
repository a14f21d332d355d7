// AudioSource lifecycle and timing: playback keeps to the stepped real clock (also at time
// scale 0), and a source that is disabled, deactivated or destroyed stops.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/time.h"
#include "tests/engine/audio/audio_test_support.h"

namespace engine::testing {
namespace {

using Source = AudioTest;

// Each case gets its own looping source and leaves it in the world. The 0.75 expected in the next
// case therefore also shows that the stopped ones before it stay silent.
TEST_F(Source, StopsWhenDisabledDeactivatedOrDestroyed) {
  struct Case {
    const char* what;
    std::function<void(AudioSource&)> act;
  } cases[] = {
      {"disabled", [](AudioSource& s) { s.SetEnabled(false); }},
      {"object deactivated", [](AudioSource& s) { s.gameObject()->SetActive(false); }},
      {"object destroyed", [](AudioSource& s) { Destroy(s.gameObject()); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    AudioSource* s = NewSource();
    // The destroyed case frees the source during the second step, after which s dangles. The Ref
    // turns false instead, so isPlaying is asked only of a source that still exists.
    Ref<AudioSource> ref = s;
    s->clip = ConstantClip(0.5f, 1.0f);
    s->loop = true;
    s->Play();
    s->PlayOneShot(ConstantClip(0.25f, 1.0f));
    tw.Step(1);
    // The looping clip and the one-shot add up: 0.5 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(capture->left(capture->frames() - 1), 0.75f);
    k.act(*s);
    tw.Step(1);
    if (ref) {
      EXPECT_FALSE(ref->isPlaying());
    }
    // One step mixes 0.05 s * 44100 = 2205 frames, so this range is the whole step after the act.
    // Not even its first frame may still carry the sound.
    EXPECT_EQ(capture->Peak(capture->frames() - 2205, capture->frames()), 0.0f);
  }
}

// Disabling ends playback for good instead of pausing it; only playOnAwake brings sound back on
// enabling, and then from the start of the clip.
TEST_F(Source, ReenablingDoesNotResumeButPlayOnAwakeStartsAgain) {
  AudioSource* s = NewSource();
  s->clip = ConstantClip(0.5f, 1.0f);
  s->Play();
  tw.Step(2);
  s->SetEnabled(false);
  s->SetEnabled(true);
  EXPECT_FALSE(s->isPlaying());

  s->playOnAwake = true;
  s->SetEnabled(false);
  s->SetEnabled(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
}

// Both calls come while the source is off, and the step afterwards shows that neither left
// anything behind to be mixed.
TEST_F(Source, ADisabledSourceIgnoresPlayAndPlayOneShot) {
  AudioSource* s = NewSource();
  s->clip = ConstantClip(0.5f, 1.0f);
  s->SetEnabled(false);
  s->Play();
  s->PlayOneShot(ConstantClip(0.5f, 1.0f));
  EXPECT_FALSE(s->isPlaying());
  tw.Step(1);
  EXPECT_EQ(capture->Peak(0, capture->frames()), 0.0f);
}

// The 0.5 s clip lasts ten steps of 0.05 s. After 4 steps the time is 0.2, after 9 it is 0.45 and
// still playing, and the tenth ends it and puts the time back to 0. With game time stopped, only
// the real clock can have moved it.
TEST_F(Source, PlaybackFollowsTheRealClockAlsoAtTimeScaleZero) {
  AudioSource* s = NewSource();
  s->clip = ConstantClip(0.5f, 0.5f);
  Time::SetTimeScale(0);
  s->Play();
  tw.Step(4);
  EXPECT_NEAR(s->time(), 0.2f, 1e-4);
  tw.Step(5);
  EXPECT_TRUE(s->isPlaying());
  tw.Step(1);  // 0.5 s of real time
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(Source, LoopingKeepsPlayingAndWrapsTheTime) {
  AudioSource* s = NewSource();
  s->clip = ConstantClip(0.5f, 0.3f);
  s->loop = true;
  s->Play();
  tw.Step(7);  // 0.35 s
  EXPECT_TRUE(s->isPlaying());
  // 0.35 s into a 0.3 s loop is 0.05 s into the second round.
  EXPECT_NEAR(s->time(), 0.05f, 1e-4);
  // An exact 0.5 shows that the end of one round and the start of the next never sound together,
  // which would add up to 1.0.
  EXPECT_EQ(capture->Peak(0, capture->frames()), 0.5f);
  EXPECT_FLOAT_EQ(capture->left(capture->frames() - 1), 0.5f);
}

TEST_F(Source, PauseHoldsOneSourceAndUnPauseResumes) {
  AudioSource* s = NewSource();
  s->clip = ConstantClip(0.5f, 1.0f);
  s->Play();
  tw.Step(2);
  s->Pause();
  // A source paused by itself reports that it is not playing, unlike one held by the listener's
  // pause, which still does.
  EXPECT_FALSE(s->isPlaying());
  tw.Step(3);
  EXPECT_NEAR(s->time(), 0.1f, 1e-4);
  // Steps 3 to 5 are the paused ones, frames 4410 up to 11025.
  EXPECT_EQ(capture->Peak(2 * 2205, 5 * 2205), 0.0f);
  s->UnPause();
  tw.Step(1);
  EXPECT_TRUE(s->isPlaying());
  // Two steps before the pause and one after it make 0.15 s; the three paused steps do not count.
  EXPECT_NEAR(s->time(), 0.15f, 1e-4);
}

TEST_F(Source, MuteSilencesButKeepsTime) {
  AudioSource* s = NewSource();
  s->clip = ConstantClip(0.5f, 1.0f);
  s->mute = true;
  s->Play();
  tw.Step(2);
  EXPECT_NEAR(s->time(), 0.1f, 1e-4);
  EXPECT_EQ(capture->Peak(0, capture->frames()), 0.0f);
  s->mute = false;
  tw.Step(1);
  EXPECT_FLOAT_EQ(capture->left(capture->frames() - 1), 0.5f);
}

TEST_F(Source, SceneSourcePlaysItsRecipeOnAwake) {
  tw.Load(R"({"objects": [{"name": "heli", "components": [
      {"type": "AudioSource", "fields": {"clip": "sounds/rotor_loop.json", "loop": true, "pitch": 1.2,
                                          "spatialBlend": 1, "rolloffMode": "Linear", "maxDistance": 80}}]}]})");
  auto* s = tw.world().FindObjectOfType<AudioSource>();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->clip);
  EXPECT_EQ(s->clip->name, "rotor loop");
  EXPECT_EQ(s->rolloffMode, AudioRolloffMode::Linear);
  EXPECT_TRUE(s->isPlaying());
  tw.StepSeconds(3);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_LT(s->time(), s->clip->length);
  // A recipe has no constant level to compare with, so a small threshold over the last step only
  // tells sound from silence.
  EXPECT_GT(capture->Peak(capture->frames() - 2205, capture->frames()), 0.05f);
}

TEST_F(Source, OneShotsAreCappedOldestFirst) {
  AudioSource* s = NewSource();
  // The 8 oldest are loud; the 32 after them quiet. Only the quiet ones may be left.
  for (int i = 0; i < 40; ++i) s->PlayOneShot(ConstantClip(i < 8 ? 0.5f : 0.01f, 1.0f));
  EXPECT_EQ(s->oneShotCount(), AudioSource::kMaxOneShots);
  tw.Step(1);
  // With a cap of 32 this is 32 * 0.01 = 0.32, and a single loud clip left over would lift it to
  // 0.81. The split at 8 works only while the cap is not above 32, since a higher one would keep
  // loud clips.
  EXPECT_NEAR(capture->left(capture->frames() - 1), AudioSource::kMaxOneShots * 0.01f, 1e-4f);
}

// A frame of 0.0371 s is about 1636.11 audio frames, so each step leaves a fraction that the mixer
// has to carry over.
class HeadlessTiming : public AudioTest {
 protected:
  HeadlessTiming() : AudioTest(0.0371f) {}
};

TEST_F(HeadlessTiming, MixedFramesFollowTheSteppedRealTime) {
  AudioSource* s = NewSource();
  s->clip = ConstantClip(0.5f, 1.0f);
  s->Play();
  int stepped = 0;
  for (int n : {1, 7, 100}) {
    // The list holds running totals, so the steps actually taken are 1, 6 and 93.
    tw.Step(n - stepped);
    stepped = n;
    // The total is rounded down once, not per step: dropping the 0.11 in each step would be about
    // 11 frames short after 100 steps. The cast starts from the float because the world is stepped
    // with that same rounded value.
    const double expected = std::floor(n * static_cast<double>(0.0371f) * 44100);
    EXPECT_EQ(static_cast<double>(audio->framesMixed()), expected) << n;
  }
  EXPECT_FALSE(s->isPlaying());  // 3.7 s > 1 s
  EXPECT_EQ(capture->frames(), audio->framesMixed());
}

}  // namespace
}  // namespace engine::testing

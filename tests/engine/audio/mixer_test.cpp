// The mixer: one-shots overlap, the global pause and volume, pitch and playing time, and
// positional sound (distance roll-off and panning from the listener).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "tests/engine/audio/audio_test_support.h"

namespace engine::testing {
namespace {

// Plays clips through the mixer and compares the samples that come out with gains worked out by
// hand. A test either steps the world, whose mix the fixture's capture output collects, or calls
// Render directly on a buffer of interleaved left and right floats. The clips hold a constant
// level, apart from one ramp, so a mixed frame is the sum of each sounding clip's level times its
// gain. After a volume change the last frame of the step is read, since a gain may still be
// gliding earlier in the block.
constexpr int kFramesPerStep = 2205;  // 0.05 s at 44100 Hz

using Mixer = AudioTest;

// The clips are 4410 and 13230 samples long, so both sound (0.25 + 0.5 = 0.75) up to frame 4409,
// the longer one alone up to frame 13229, and nothing from frame 13230 on.
TEST_F(Mixer, OneShotsOverlapAndTheSourcePlaysUntilTheLongestEnds) {
  AudioSource* s = NewSource();
  s->PlayOneShot(ConstantClip(0.25f, 0.1f));
  s->PlayOneShot(ConstantClip(0.5f, 0.3f));
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->oneShotCount(), 2u);

  // Five steps mix 11025 frames, past the end of the short clip but not of the long one, so one
  // one-shot is left.
  tw.Step(5);  // 0.25 s
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->oneShotCount(), 1u);
  tw.Step(1);  // 0.3 s: the longer one has ended
  EXPECT_FALSE(s->isPlaying());
  // Adds 2205 frames after the end, so that the Peak check below has a stretch of silence to
  // measure.
  tw.Step(1);

  ASSERT_EQ(capture->frames(), 7u * kFramesPerStep);
  for (size_t f : {size_t{0}, size_t{4409}}) {
    EXPECT_FLOAT_EQ(capture->left(f), 0.75f) << f;
    EXPECT_FLOAT_EQ(capture->right(f), 0.75f) << f;
  }
  EXPECT_FLOAT_EQ(capture->left(4410), 0.5f);
  EXPECT_FLOAT_EQ(capture->left(13229), 0.5f);
  EXPECT_EQ(capture->Peak(13230, capture->frames()), 0.0f);
}

// The second Play() rewinds only the source's own clip. The one-shot goes on, so the last frame is
// 0.2 + 0.3 = 0.5; a second copy of the clip stacked on the first would give 0.7.
TEST_F(Mixer, PlayRestartsTheOwnClipAndLeavesOneShotsPlaying) {
  AudioSource* s = NewSource();
  s->clip = ConstantClip(0.2f, 1.0f);
  s->Play();
  s->PlayOneShot(ConstantClip(0.3f, 1.0f));
  tw.Step(4);
  EXPECT_NEAR(s->time(), 0.2f, 1e-4);
  s->Play();
  EXPECT_EQ(s->time(), 0.0f);
  tw.Step(1);
  EXPECT_NEAR(s->time(), 0.05f, 1e-4);
  EXPECT_EQ(s->oneShotCount(), 1u);
  EXPECT_FLOAT_EQ(capture->left(capture->frames() - 1), 0.5f);
}

TEST_F(Mixer, ListenerPauseSilencesAndHoldsEverySourceThenResumes) {
  AudioSource* s = NewSource();
  s->clip = ConstantClip(0.5f, 1.0f);
  s->Play();
  tw.Step(2);
  // Pause and volume are set together, but zero volume alone would let the clip run on to 0.3 s.
  // The time still standing at 0.1 s is what shows the pause.
  AudioListener::SetPause(true);
  AudioListener::SetVolume(0);  // the ad layer's "silence"
  EXPECT_TRUE(AudioListener::pause());
  tw.Step(4);
  EXPECT_TRUE(s->isPlaying());  // held, not stopped
  EXPECT_NEAR(s->time(), 0.1f, 1e-4);
  // The four paused steps cover frames 4410 to 13229, all of which must be silent.
  EXPECT_EQ(capture->Peak(2 * kFramesPerStep, 6 * kFramesPerStep), 0.0f);

  AudioListener::SetPause(false);
  AudioListener::SetVolume(1);  // "restore"
  tw.Step(1);
  EXPECT_NEAR(s->time(), 0.15f, 1e-4);
  EXPECT_FLOAT_EQ(capture->left(capture->frames() - 1), 0.5f);
}

TEST_F(Mixer, ListenerVolumeScalesTheOutputButNotTheTiming) {
  AudioSource* s = NewSource();
  s->clip = ConstantClip(0.5f, 1.0f);
  s->Play();
  // This source has no clip until later, so the loop below measures the first source alone.
  AudioSource* fixed = NewSource("fixed");
  fixed->ignoreListenerVolume = true;
  for (float v : {0.5f, 0.0f, 1.0f}) {
    SCOPED_TRACE(v);
    AudioListener::SetVolume(v);
    tw.Step(1);
    EXPECT_FLOAT_EQ(capture->left(capture->frames() - 1), 0.5f * v);
  }
  // Three steps advance the clip by 0.15 s, including the one mixed at volume 0: a muted source
  // keeps running.
  EXPECT_NEAR(s->time(), 0.15f, 1e-4);
  AudioListener::SetVolume(0);
  fixed->clip = ConstantClip(0.25f, 1.0f);
  fixed->Play();
  tw.Step(1);
  EXPECT_FLOAT_EQ(capture->left(capture->frames() - 1), 0.25f);
  // Values above the range are clamped to 1 rather than stored.
  AudioListener::SetVolume(7);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(Mixer, SourcesThatIgnoreTheListenerPauseKeepPlaying) {
  AudioSource* menu = NewSource("menu");
  menu->ignoreListenerPause = true;
  menu->clip = ConstantClip(0.25f, 1.0f);
  menu->Play();
  AudioSource* game = NewSource("game");
  game->clip = ConstantClip(0.5f, 1.0f);
  game->Play();
  // The pause is set before the first step, so the game source never advances and its time stays
  // exactly 0. The mix then holds just the menu's 0.25.
  AudioListener::SetPause(true);
  tw.Step(2);
  EXPECT_NEAR(menu->time(), 0.1f, 1e-4);
  EXPECT_EQ(game->time(), 0.0f);
  EXPECT_FLOAT_EQ(capture->left(capture->frames() - 1), 0.25f);
}

// A 0.2 s clip has 8820 samples, and pitch is how many of them each output frame consumes: pitch 2
// ends it after 4410 frames, pitch 0.5 after 17640. The source must still be playing one step
// before the end and have stopped at it.
TEST_F(Mixer, PitchChangesThePlayingTime) {
  struct Case {
    float pitch;
    int steps;  // frames of 0.05 s until a 0.2 s clip has ended
    size_t soundingFrames;
  } cases[] = {{1.0f, 4, 8820}, {2.0f, 2, 4410}, {0.5f, 8, 17640}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pitch);
    // Empties the capture so that frame numbers start from 0 for each pitch.
    capture->Clear();
    AudioSource* s = NewSource();
    s->pitch = k.pitch;
    s->PlayOneShot(ConstantClip(0.5f, 0.2f));
    tw.Step(k.steps - 1);
    EXPECT_TRUE(s->isPlaying());
    tw.Step(1);
    EXPECT_FALSE(s->isPlaying());
    tw.Step(1);
    // Ends up one past the last non-zero frame, which is the sounding length because the clip
    // starts at frame 0. One frame of rounding is allowed.
    size_t last = 0;
    for (size_t f = 0; f < capture->frames(); ++f)
      if (capture->left(f) != 0.0f) last = f + 1;
    EXPECT_NEAR(static_cast<double>(last), static_cast<double>(k.soundingFrames), 1.0);
  }
}

// A ramp is used because its samples all differ, so the output shows which one was read. Output
// frame f must be sample 2f: frame 49 reads sample 98, and frame 50 is past the 100 samples and
// stays silent.
TEST_F(Mixer, ResamplingAtPitchTwoSkipsEveryOtherSample) {
  auto clip = std::make_shared<AudioClip>();
  for (int i = 0; i < 100; ++i) clip->samples.push_back(static_cast<float>(i) / 100.0f);
  clip->length = 100.0f / 44100.0f;
  AudioSource* s = NewSource();
  s->pitch = 2;
  s->PlayOneShot(AssetRef<AudioClip>("", clip));
  std::vector<float> out(2 * 60);
  audio->Render(out.data(), 60);
  for (int f : {0, 1, 10, 49}) EXPECT_FLOAT_EQ(out[2 * f], clip->samples[2 * f]) << f;
  EXPECT_EQ(out[2 * 50], 0.0f);
  EXPECT_FALSE(s->isPlaying());
}

// One placement of a source and the gains expected in each ear. The source position is an offset
// from the listener in world axes, not turned by the listener's yaw.
struct SpatialCase {
  const char* what;
  float listenerYaw;
  Vec3 source;
  float blend;
  AudioRolloffMode rolloff;
  float minDistance, maxDistance;
  float left, right;  // gains
};

TEST_F(Mixer, PositionalSoundFallsWithDistanceAndPansBySide) {
  const auto Log = AudioRolloffMode::Logarithmic;
  const auto Lin = AudioRolloffMode::Linear;
  // Logarithmic gain is minDistance / distance, held at its value at maxDistance: 1/4 at 4 m, and
  // 1/10 at 40 m with a maximum of 10. Linear gain falls from 1 to 0 between the two distances:
  // (11 - 6) / (11 - 1) = 0.5. The blend mixes flat with positional sound, so at 0.5 the right ear
  // gets 0.5 + 0.5 / 3.
  const SpatialCase cases[] = {
      {"inside min distance", 0, {0, 0, 0.5f}, 1, Log, 1, 500, 1, 1},
      {"ahead at 2 m", 0, {0, 0, 2}, 1, Log, 1, 500, 0.5f, 0.5f},
      {"ahead at 4 m", 0, {0, 0, 4}, 1, Log, 1, 500, 0.25f, 0.25f},
      {"behind at 4 m", 0, {0, 0, -4}, 1, Log, 1, 500, 0.25f, 0.25f},
      {"logarithmic stops at max", 0, {0, 0, 40}, 1, Log, 1, 10, 0.1f, 0.1f},
      {"linear half way", 0, {0, 0, 6}, 1, Lin, 1, 11, 0.5f, 0.5f},
      {"linear beyond max", 0, {0, 0, 20}, 1, Lin, 1, 11, 0, 0},
      {"right", 0, {3, 0, 0}, 1, Log, 1, 500, 0, 1.0f / 3},
      {"left", 0, {-3, 0, 0}, 1, Log, 1, 500, 1.0f / 3, 0},
      {"right of a listener turned round", 180, {3, 0, 0}, 1, Log, 1, 500, 1.0f / 3, 0},
      {"right of a listener turned right", 90, {3, 0, 0}, 1, Log, 1, 500, 1.0f / 3, 1.0f / 3},
      {"half positional", 0, {3, 0, 0}, 0.5f, Log, 1, 500, 0.5f, 0.5f + 0.5f / 3},
      {"flat ignores position", 0, {-30, 0, 0}, 0, Log, 1, 500, 1, 1},
  };
  GameObject* ears = tw.Create("camera");
  ears->AddComponent<AudioListener>();
  // The listener stands away from the origin, so gains computed from world positions instead of
  // relative ones would fail.
  ears->transform()->SetPosition(Vec3(10, 2, 10));
  for (const SpatialCase& k : cases) {
    SCOPED_TRACE(k.what);
    ears->transform()->SetRotation(math::Euler(Vec3(0, k.listenerYaw, 0)));
    AudioSource* s = NewSource("speaker", Vec3(10, 2, 10) + k.source);
    s->spatialBlend = k.blend;
    s->rolloffMode = k.rolloff;
    s->minDistance = k.minDistance;
    s->maxDistance = k.maxDistance;
    s->PlayOneShot(ConstantClip(0.5f, 0.01f));
    std::vector<float> out(2 * 64);
    audio->Render(out.data(), 64);
    // Frame 10 must already have the full gain: a new sound starts at its own level and does not
    // glide up from zero.
    EXPECT_NEAR(out[2 * 10], 0.5f * k.left, 1e-4);
    EXPECT_NEAR(out[2 * 10 + 1], 0.5f * k.right, 1e-4);
    // The clip has 441 samples and only 64 were rendered; without the stop its rest would leak
    // into the next case.
    s->Stop();
  }
}

// At 2 m from the origin the default roll-off halves the level, 0.5 to 0.25, equally in both ears.
TEST_F(Mixer, WithoutAListenerPositionalSoundIsHeardFromTheOrigin) {
  AudioSource* s = NewSource("speaker", Vec3(0, 0, 2));
  s->spatialBlend = 1;
  s->PlayOneShot(ConstantClip(0.5f, 0.01f));
  std::vector<float> out(2 * 16);
  audio->Render(out.data(), 16);
  EXPECT_NEAR(out[0], 0.25f, 1e-4);
  EXPECT_NEAR(out[1], 0.25f, 1e-4);
}

// The move from 1 m to 2 m changes the gain from 1 to 0.5. The block after it ramps between them,
// passing 0.75 at frame 50 of 100, and the third block holds 0.5 throughout.
TEST_F(Mixer, AMovingSourceGlidesToItsNewGainWithinOneBlock) {
  AudioSource* s = NewSource("speaker", Vec3(0, 0, 1));
  s->spatialBlend = 1;
  s->clip = ConstantClip(1.0f, 1.0f);
  s->Play();
  std::vector<float> out(2 * 100);
  audio->Render(out.data(), 100);
  EXPECT_FLOAT_EQ(out[2 * 99], 1.0f);
  s->transform()->SetPosition(Vec3(0, 0, 2));
  audio->Render(out.data(), 100);
  EXPECT_NEAR(out[0], 1.0f, 1e-6);   // no jump at the block start
  EXPECT_NEAR(out[2 * 50], 0.75f, 0.01f);
  audio->Render(out.data(), 100);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// The player's music and effects volumes: each scales its own sources only, on top of the
// listener's volume, and also sources that ignore the listener's volume.
TEST_F(AudioTest, CategoryVolumesScaleTheirOwnSourcesOnly) {
  // The levels 0.5, 0.25 and 0.125 add up to a different total for each case, so a volume applied
  // to the wrong source shows in the sum.
  AudioSource* music = NewSource("music");
  music->category = AudioCategory::Music;
  music->clip = ConstantClip(0.5f, 2.0f);
  music->Play();
  AudioSource* effect = NewSource("effect");
  effect->clip = ConstantClip(0.25f, 2.0f);
  effect->Play();
  AudioSource* menu = NewSource("menu");
  menu->category = AudioCategory::Music;
  menu->ignoreListenerVolume = true;
  menu->clip = ConstantClip(0.125f, 2.0f);
  menu->Play();

  struct Case {
    float musicVolume, effectsVolume, listener, expected;
  };
  // In the last case music gives 0.5 * 0.5 * 0.5 = 0.125, the effect 0.25 * 0.5 = 0.125, and the
  // menu, which skips the listener's volume, 0.125 * 0.5 = 0.0625: together 0.3125.
  for (const Case& c : {Case{1, 1, 1, 0.875f}, Case{0.5f, 1, 1, 0.5625f}, Case{1, 0, 1, 0.625f},
                        Case{0, 0.5f, 1, 0.125f}, Case{0.5f, 1, 0.5f, 0.3125f}}) {
    SCOPED_TRACE(::testing::Message() << c.musicVolume << " " << c.effectsVolume << " " << c.listener);
    audio->SetCategoryVolume(AudioCategory::Music, c.musicVolume);
    audio->SetCategoryVolume(AudioCategory::Effects, c.effectsVolume);
    AudioListener::SetVolume(c.listener);
    tw.Step(1);
    EXPECT_FLOAT_EQ(capture->left(capture->frames() - 1), c.expected);
  }
  AudioListener::SetVolume(1);
  audio->SetCategoryVolume(AudioCategory::Music, 3.0f);
  EXPECT_EQ(audio->categoryVolume(AudioCategory::Music), 1.0f);
  // Not-a-number must never reach the gains, where it would spread into every mixed sample.
  audio->SetCategoryVolume(AudioCategory::Music, std::nanf(""));
  EXPECT_EQ(audio->categoryVolume(AudioCategory::Music), 1.0f);
  audio->SetCategoryVolume(AudioCategory::Effects, -1.0f);
  EXPECT_EQ(audio->categoryVolume(AudioCategory::Effects), 0.0f);
}

// The mixer follows the player's volume settings as they change, from the next frame on.
TEST_F(AudioTest, TheVolumeSettingsReachTheMixerAtOnce) {
  AudioSource* music = NewSource("music");
  music->category = AudioCategory::Music;
  music->clip = ConstantClip(0.5f, 4.0f);
  music->Play();
  AudioSource* effect = NewSource("effect");
  effect->clip = ConstantClip(0.25f, 4.0f);
  effect->Play();
  SettingsStore& settings = PlayerPrefs::Settings();
  settings.SetNumber(kMusicVolumeKey, 0.5);
  // Music is 0.5 * 0.5 and the effect 0.25, which makes 0.5.
  tw.Step(1);
  EXPECT_FLOAT_EQ(capture->left(capture->frames() - 1), 0.5f);
  settings.SetNumber(kEffectsVolumeKey, 0);
  settings.SetText(kMusicVolumeKey, "loud");  // unreadable: the default
  tw.Step(1);
  // The effect is now muted and music is back at its default of 1, so 0.5 is music alone; keeping
  // the earlier 0.5 setting would give 0.25.
  EXPECT_FLOAT_EQ(capture->left(capture->frames() - 1), 0.5f);
  // Removes both keys so that the test leaves no volume settings behind.
  settings.Remove(kEffectsVolumeKey);
  settings.Remove(kMusicVolumeKey);
}

}  // namespace
}  // namespace engine::testing

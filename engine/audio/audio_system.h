#pragma once
// AudioSystem: the mixer of one world. Every Present (after the frame is drawn) it mixes the
// real duration of the frame, at 44100 Hz stereo, from every playing AudioSource and hands it
// to the output: the sound device, or a silent output that keeps time when there is none.
// Created on first use (AudioSystem::Of). Mixing runs on the main thread and is
// deterministic: the same sources and the same frame times give the same samples.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_spatial.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

class AudioSource;
class AudioListener;

// The player's volumes in the desktop settings (0..1, default 1); the mixer follows them.
inline constexpr const char* kMusicVolumeKey = "audio.musicVolume";
inline constexpr const char* kEffectsVolumeKey = "audio.effectsVolume";

class AudioSystem : public Subsystem {
 public:
  static constexpr int kSampleRate = kAudioSampleRate;
  static constexpr int kBlockFrames = 1024;  // largest block mixed at once

  static AudioSystem& Of(World& world);
  static AudioSystem* Find(const World& world);  // null until something used audio

  // Whether systems created from now on try the sound device (default: no, silent). The app
  // turns it on for windowed runs; SKYHOOK_AUDIO=silent in the environment overrides it.
  static void UseDeviceOutput(bool use);

  AudioSystem();
  ~AudioSystem() override;

  void SetOutput(std::unique_ptr<AudioOutput> output);  // null: silent
  AudioOutput& output() { return *output_; }

  bool paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1; NaN is ignored
  // The player's volume of a category of sources (music, effects), 0..1, default 1; clamped,
  // NaN ignored. It scales every source of the category from the next mixed block on.
  // The system reads them from the settings when it is made and whenever those change (before
  // the next frame is mixed); SetCategoryVolume sets one until the settings change again.
  float categoryVolume(AudioCategory category) const;
  void SetCategoryVolume(AudioCategory category, float volume);

  // Mixes realDt seconds (whole frames at the mix rate; the remainder carries over).
  void Present(float realDt) override;
  // Mixes `frames` stereo frames into `out` (2 * frames floats, overwritten), advancing
  // every playing source. This is what Present hands to the output, block by block.
  void Render(float* out, int frames);

  uint64_t framesMixed() const { return framesMixed_; }
  AudioListener* activeListener();

  // Called by the components when they are enabled or start to play.
  void AddSource(AudioSource& source);
  void AddListener(AudioListener& listener);

  // Every audio source on an active object, switched on or off, in the order they woke:
  // what a switch for all sound walks each frame without searching the scenes. A source
  // joins when its object first becomes active and leaves when it is destroyed. f may switch
  // sources on and off; sources that wake during the walk are met by the next one.
  template <class F>
  void ForEachSource(F&& f) {
    PruneAllSources();
    ++walkingAll_;
    const size_t n = allSources_.size();
    for (size_t i = 0; i < n; ++i) {
      AudioSource* s = allSources_[i].get();
      if (s && IsOnActiveObject(*s)) f(*s);
    }
    --walkingAll_;
  }
  void RegisterSource(AudioSource& source);    // when it wakes
  void UnregisterSource(AudioSource& source);  // when it is destroyed

 private:
  void Prune();
  void FollowSettings();
  void PruneAllSources();
  static bool IsOnActiveObject(const AudioSource& source);

  std::vector<Ref<AudioSource>> sources_;  // the ones that may sound: mixed every Present
  std::vector<Ref<AudioSource>> allSources_;
  bool allSourcesHoles_ = false;
  int walkingAll_ = 0;
  std::vector<Ref<AudioListener>> listeners_;
  std::unique_ptr<AudioOutput> output_;
  std::vector<float> block_;
  double carry_ = 0;  // frames not yet mixed (below one)
  uint64_t framesMixed_ = 0;
  bool paused_ = false;
  float volume_ = 1;
  float categoryVolumes_[kAudioCategoryCount] = {1, 1};
  uint64_t settingsVersion_ = 0;
};

}  // namespace engine

#pragma once
// AudioSource: plays clips on its object. Play restarts the source's own clip;
// PlayOneShot layers a clip over whatever is playing.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  static void Reflect(TypeBuilder<AudioSource>& t);

  AssetRef<AudioClip> clip;
  bool playOnAwake = true;
  bool loop = false;
  float volume = 1;       // 0..1
  float pitch = 1;        // playback speed
  float spatialBlend = 0; // 0 = flat, 1 = fully positional

  void Play();
  void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  float time() const { return position_; }  // seconds into the clip
  size_t oneShotCount() const { return oneShots_.size(); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool playing_ = false;
  bool paused_ = false;
  float position_ = 0;
  struct OneShot {
    AssetRef<AudioClip> clip;
    float volume;
    float position;
  };
  std::vector<OneShot> oneShots_;
};

// Registers the audio components and the clip loader; called once at start-up.
void RegisterAudioTypes();

}  // namespace engine

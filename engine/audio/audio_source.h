#pragma once
// AudioSource: plays clips on its object.
//
// - Play starts the source's own `clip` from the beginning (restarting it if it plays);
//   PlayOneShot layers a clip over whatever plays, any number at once (up to
//   kMaxOneShots; the oldest gives way). Stop ends both.
// - Playback runs on the real clock: sound goes on while the time scale is 0. The global
//   AudioListener::pause holds every source where it is; isPlaying stays true meanwhile.
//   Pause() on one source holds it too, and isPlaying reads false until UnPause.
// - Disabling the source, deactivating or destroying its object stops it. Play and
//   PlayOneShot on a disabled source (or an inactive object) do nothing. With playOnAwake,
//   the clip starts every time the source is enabled.
// - spatialBlend 0 is heard flat (panStereo applies); 1 is heard from the object's position
//   relative to the AudioListener, attenuated between minDistance and maxDistance.
// - `category` picks the player's volume setting that scales the source (AudioSystem::
//   SetCategoryVolume), also when it ignores the listener's volume.
// Sound is mixed after the frame (AudioSystem); isPlaying and time change only then.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_spatial.h"
#include "engine/audio/voice.h"
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace engine {

class AudioSystem;

class AudioSource : public Behaviour {
 public:
  static void Reflect(TypeBuilder<AudioSource>& t);
  static constexpr size_t kMaxOneShots = 32;

  AssetRef<AudioClip> clip;
  bool playOnAwake = true;
  bool loop = false;
  bool mute = false;          // keeps playing (and keeping time) without sound
  float volume = 1;           // 0..1
  float pitch = 1;            // playback speed, 0..3 (2 plays twice as fast and an octave up)
  float panStereo = 0;        // -1 left .. 1 right, for the flat part of the sound
  float spatialBlend = 0;     // 0 = flat, 1 = fully positional
  float minDistance = 1;      // metres: full volume up to here
  float maxDistance = 500;    // metres: see AudioRolloffMode
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  bool ignoreListenerPause = false;   // keeps playing while AudioListener::pause is set
  bool ignoreListenerVolume = false;  // not scaled by AudioListener::volume
  AudioCategory category = AudioCategory::Effects;

  void Play();
  // Plays `oneShot` once over anything playing, at volume × volumeScale (0..1).
  void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();
  // The own clip or a one-shot plays (also while the listener is paused; not after Pause()).
  bool isPlaying() const;
  float time() const;            // seconds into the own clip
  void SetTime(float seconds);   // jumps within the own clip (clamped to its length)
  size_t oneShotCount() const { return oneShots_.size(); }
  // The content paths of what plays: the own clip first (while it plays), then each one-shot;
  // "" for a clip made in code.
  std::vector<std::string> playingClipPaths() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Adds this source's sound for `frames` frames at `rate` into `out` (called by the mixer).
  // `categoryVolume` (0..1) is the player's volume for this source's category.
  void Mix(float* out, int frames, int rate, const ListenerPose& listener, float listenerVolume,
           float categoryVolume = 1);

 private:
  friend class AudioSystem;
  bool CanPlay() const;
  bool AnyVoice() const { return static_cast<bool>(main_) || !oneShots_.empty(); }
  StereoGain TargetGain(const ListenerPose& listener, float listenerVolume, float categoryVolume) const;

  Voice main_;
  std::vector<Voice> oneShots_;
  bool paused_ = false;
  bool gainValid_ = false;  // lastGain_ holds the gain of the previous block
  StereoGain lastGain_;
  bool listed_ = false;     // in the AudioSystem's list
};

// Registers the audio components and the clip loader; called once at start-up.
void RegisterAudioTypes();

}  // namespace engine

/*
 * Holds what one source is playing, its own clip in main_ and layered clips in oneShots_, and adds
 * their sound to the mixer's block. Play and PlayOneShot only set up voices and list the source
 * with the AudioSystem; Mix later advances them and drops those that have ended. Mix also passes
 * the previous and the new gain to each voice, and gainValid_ tells whether a previous gain
 * exists.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.base<Behaviour>()
      .field("clip", &AudioSource::clip)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("loop", &AudioSource::loop)
      .field("mute", &AudioSource::mute)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("panStereo", &AudioSource::panStereo)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .field("rolloffMode", &AudioSource::rolloffMode)
      .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
      .field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume)
      .field("category", &AudioSource::category)
      .method("Play", &AudioSource::Play)
      .method("Stop", &AudioSource::Stop)
      .method("Pause", &AudioSource::Pause)
      .method("UnPause", &AudioSource::UnPause);
}

bool AudioSource::CanPlay() const {
  return gameObject() && isActiveAndEnabled() && !IsDestroying();
}

void AudioSource::Play() {
  if (!clip || !CanPlay()) return;
  // After silence or a pause the last gain is stale, so the next block starts at its target. While
  // other voices sound it is kept, so their gain carries on from the previous block.
  if (!AnyVoice() || paused_) gainValid_ = false;
  main_ = Voice{clip.asset, 0.0, 1.0f};
  paused_ = false;
  AudioSystem::Of(world()).AddSource(*this);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
  // An empty clip is refused before the limit is checked, so it cannot push out a sounding
  // one-shot. paused_ is left alone: a one-shot added during Pause waits until the source resumes.
  if (!oneShot || oneShot->sampleCount() == 0 || !CanPlay()) return;
  if (!AnyVoice()) gainValid_ = false;
  // New voices go to the back, so the front one is the oldest.
  if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
  float v = std::isfinite(volumeScale) ? math::Clamp01(volumeScale) : 0.0f;
  oneShots_.push_back(Voice{oneShot.asset, 0.0, v});
  AudioSystem::Of(world()).AddSource(*this);
}

void AudioSource::Stop() {
  main_ = Voice{};
  oneShots_.clear();
  paused_ = false;
  gainValid_ = false;
}

void AudioSource::Pause() { paused_ = true; }
void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const { return AnyVoice() && !paused_; }

std::vector<std::string> AudioSource::playingClipPaths() const {
  std::vector<std::string> out;
  if (main_) out.push_back(main_.clip->path);
  for (const Voice& v : oneShots_)
    if (v) out.push_back(v.clip->path);
  return out;
}

float AudioSource::time() const { return static_cast<float>(main_.seconds()); }

void AudioSource::SetTime(float seconds) {
  if (!main_ || !std::isfinite(seconds)) return;
  const double last = static_cast<double>(main_.clip->sampleCount());
  // Converts seconds to a sample position no later than the last sample: 5 s into a 44100-sample
  // clip at 44100 Hz gives 44099. The inner max keeps the upper bound at 0 for an empty clip, as
  // std::clamp needs bounds in order.
  main_.position = std::clamp(static_cast<double>(seconds) * main_.clip->frequency, 0.0, std::max(0.0, last - 1));
}

void AudioSource::OnEnable() {
  // Listed even when nothing starts; the mixer drops disabled sources from its list, so each
  // enabling has to add the source again.
  AudioSystem::Of(world()).AddSource(*this);
  if (playOnAwake && clip) Play();
}

void AudioSource::Awake() { AudioSystem::Of(world()).RegisterSource(*this); }
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() {
  Stop();
  // Uses Find, not Of, so that destroying a source never creates a mixer.
  if (AudioSystem* system = AudioSystem::Find(world())) system->UnregisterSource(*this);
}

StereoGain AudioSource::TargetGain(const ListenerPose& listener, float listenerVolume, float categoryVolume) const {
  // Zero gain rather than no mixing, so a muted source still moves through its clip.
  if (mute) return {};
  float v = std::isfinite(volume) ? math::Clamp01(volume) : 0.0f;
  if (!ignoreListenerVolume) v *= listenerVolume;
  v *= categoryVolume;
  const float blend = std::isfinite(spatialBlend) ? math::Clamp01(spatialBlend) : 0.0f;
  StereoGain flat = PanGain(std::isfinite(panStereo) ? panStereo : 0.0f);
  StereoGain g = flat;
  if (blend > 0) {
    const Vec3 at = transform()->position();
    const float distance = glm::length(at - listener.position);
    const float atten = DistanceAttenuation(distance, minDistance, maxDistance, rolloffMode);
    StereoGain positional = PanGain(ListenerPan(listener, at));
    // The blend weighs the flat and positional gains: with blend 0.25, flat 1, attenuation 0.5 and
    // positional 1, the channel gets 0.75 + 0.125 = 0.875, then is scaled by v.
    g.left = (1 - blend) * flat.left + blend * atten * positional.left;
    g.right = (1 - blend) * flat.right + blend * atten * positional.right;
  }
  return {g.left * v, g.right * v};
}

void AudioSource::Mix(float* out, int frames, int rate, const ListenerPose& listener, float listenerVolume,
                      float categoryVolume) {
  if (paused_ || !AnyVoice() || frames <= 0) return;
  const StereoGain to = TargetGain(listener, listenerVolume, categoryVolume);
  const StereoGain from = gainValid_ ? lastGain_ : to;
  const double speed = std::isfinite(pitch) ? std::clamp(static_cast<double>(pitch), 0.0, 3.0) : 0.0;

  if (main_) {
    // Clip samples to advance per output frame: a 22050 Hz clip at pitch 2 mixed at 44100 Hz steps
    // by 1.
    const double step = speed * main_.clip->frequency / rate;
    if (!MixVoice(main_, out, frames, step, loop, from, to)) main_ = Voice{};
  }
  for (Voice& v : oneShots_) {
    const double step = speed * v.clip->frequency / rate;
    // Only marks the voice as ended; erasing it here would invalidate the loop's iterators, so
    // erase_if removes it afterwards.
    if (!MixVoice(v, out, frames, step, false, from, to)) v.clip.reset();
  }
  std::erase_if(oneShots_, [](const Voice& v) { return !v.clip; });
  lastGain_ = to;
  // Must follow the removal: once nothing is left, the next sound starts at its own gain.
  gainValid_ = AnyVoice();
}

}  // namespace engine

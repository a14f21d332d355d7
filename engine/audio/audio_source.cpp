#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/content.h"
#include "engine/data/scene_builder.h"

namespace engine {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.base<Behaviour>()
      .field("clip", &AudioSource::clip)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .method("Play", &AudioSource::Play)
      .method("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
  if (!clip) return;
  playing_ = true;
  paused_ = false;
  position_ = 0;
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot || !isActiveAndEnabled()) return;
  oneShots_.push_back({oneShot, volumeScale, 0});
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() { paused_ = true; }
void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const { return (playing_ && !paused_) || !oneShots_.empty(); }

void AudioSource::OnEnable() {
  if (playOnAwake && clip && !playing_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  // Playback runs on the real clock, as sound does while the game is paused.
  float dt = Time::unscaledDeltaTime() * std::max(0.0f, pitch);
  if (playing_ && !paused_ && clip) {
    position_ += dt;
    if (position_ >= clip->length) {
      if (loop && clip->length > 0)
        position_ = std::fmod(position_, clip->length);
      else {
        playing_ = false;
        position_ = 0;
      }
    }
  }
  for (auto& s : oneShots_) s.position += dt;
  std::erase_if(oneShots_, [](const OneShot& s) { return !s.clip || s.position >= s.clip->length; });
}

void RegisterAudioTypes() {
  TypeRegistry::Get().Register<AudioSource>("AudioSource");
  AssetLoaders::Register<AudioClip>([](const std::string& path) {
    // A recipe: {"length": seconds, ...}; the synthesizer reads the rest.
    Json recipe = SceneBuilder::ParseFile(path);
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->name = recipe.value("name", path);
    if (!recipe.is_object() || !recipe.contains("length") || !recipe["length"].is_number() ||
        recipe["length"].get<float>() <= 0)
      throw DataError(path + ": a sound recipe needs a positive \"length\" in seconds");
    clip->length = recipe["length"].get<float>();
    return clip;
  });
}

}  // namespace engine

/*
 * Turns each frame's real duration into mixed stereo sound for one world. Present converts the
 * time to whole frames, has Render fill block_ piece by piece and submits each piece to output_.
 * Two source lists serve different ends: sources_ holds what Render mixes and loses disabled
 * sources, while allSources_ keeps sources from waking to destruction for ForEachSource. Category
 * volumes come from the settings store, checked at the start of each Present.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sdl_audio_output.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"

namespace engine {
namespace {

bool g_useDevice = false;

bool SilencedByEnvironment() {
  const char* v = std::getenv("SKYHOOK_AUDIO");
  return v && (std::string(v) == "silent" || std::string(v) == "off" || std::string(v) == "0");
}

}  // namespace

AudioSystem& AudioSystem::Of(World& world) {
  auto* s = world.GetSubsystem<AudioSystem>();
  return s ? *s : *world.AddSubsystem<AudioSystem>();
}

AudioSystem* AudioSystem::Find(const World& world) { return world.GetSubsystem<AudioSystem>(); }

void AudioSystem::UseDeviceOutput(bool use) { g_useDevice = use; }

AudioSystem::AudioSystem() : block_(2 * kBlockFrames, 0.0f) {
  if (g_useDevice && !SilencedByEnvironment()) {
    std::string error;
    output_ = OpenSdlAudioOutput(kSampleRate, error);
    if (!output_) LogWarning("Audio: no sound device (" + error + "); playing silently.");
  }
  // Present uses output_ without a null check, so here and in SetOutput a silent output fills the
  // gap.
  if (!output_) output_ = std::make_unique<SilentAudioOutput>();
  FollowSettings();
}

void AudioSystem::FollowSettings() {
  const SettingsStore& settings = PlayerPrefs::Settings();
  // An unchanged version leaves the volumes alone, which lets a value from SetCategoryVolume last
  // until the settings next change.
  if (settings.version() == settingsVersion_) return;
  settingsVersion_ = settings.version();
  SetCategoryVolume(AudioCategory::Music, static_cast<float>(settings.GetNumber(kMusicVolumeKey, 1.0)));
  SetCategoryVolume(AudioCategory::Effects, static_cast<float>(settings.GetNumber(kEffectsVolumeKey, 1.0)));
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
  output_ = output ? std::move(output) : std::make_unique<SilentAudioOutput>();
}

void AudioSystem::SetVolume(float volume) {
  if (std::isnan(volume)) return;
  volume_ = math::Clamp01(volume);
}

float AudioSystem::categoryVolume(AudioCategory category) const {
  const int i = static_cast<int>(category);
  return i >= 0 && i < kAudioCategoryCount ? categoryVolumes_[i] : 1.0f;
}

void AudioSystem::SetCategoryVolume(AudioCategory category, float volume) {
  const int i = static_cast<int>(category);
  if (std::isnan(volume) || i < 0 || i >= kAudioCategoryCount) return;
  categoryVolumes_[i] = math::Clamp01(volume);
}

void AudioSystem::AddSource(AudioSource& source) {
  // The flag stands in for a search of sources_. A source listed twice would be mixed twice per
  // block and run at double speed.
  if (source.listed_) return;
  source.listed_ = true;
  sources_.emplace_back(&source);
}

void AudioSystem::RegisterSource(AudioSource& source) { allSources_.emplace_back(&source); }

void AudioSystem::UnregisterSource(AudioSource& source) {
  for (auto& ref : allSources_)
    if (ref.get() == &source) {
      // Emptied, not erased: ForEachSource walks by index and its callback may destroy sources, so
      // entries must not shift. PruneAllSources closes the holes once no walk is running.
      ref.Reset();
      allSourcesHoles_ = true;
    }
}

void AudioSystem::PruneAllSources() {
  if (!allSourcesHoles_ || walkingAll_ > 0) return;
  std::erase_if(allSources_, [](const Ref<AudioSource>& r) { return !r; });
  allSourcesHoles_ = false;
}

bool AudioSystem::IsOnActiveObject(const AudioSource& source) {
  return !source.IsDestroying() && source.gameObject()->activeInHierarchy();
}

void AudioSystem::AddListener(AudioListener& listener) {
  Ref<AudioListener> ref(&listener);
  if (std::find(listeners_.begin(), listeners_.end(), ref) == listeners_.end()) listeners_.push_back(ref);
}

AudioListener* AudioSystem::activeListener() {
  for (auto& l : listeners_)
    if (l && l->isActiveAndEnabled()) return l.get();
  return nullptr;
}

void AudioSystem::Prune() {
  std::erase_if(sources_, [](const Ref<AudioSource>& r) {
    AudioSource* s = r.get();
    if (s && s->isActiveAndEnabled()) return false;
    // Without clearing the flag, AddSource would ignore this source when it is enabled again.
    if (s) s->listed_ = false;
    return true;
  });
  std::erase_if(listeners_, [](const Ref<AudioListener>& r) { return !r; });
}

void AudioSystem::Render(float* out, int frames) {
  if (frames <= 0) return;
  // Sources add their sound to the buffer, so it has to start at zero.
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  framesMixed_ += static_cast<uint64_t>(frames);
  // Has to come before the mixing loop, which uses each reference without a null check.
  Prune();

  ListenerPose pose;
  if (AudioListener* l = activeListener()) {
    pose.position = l->transform()->position();
    pose.rotation = l->transform()->rotation();
  }
  for (auto& ref : sources_) {
    AudioSource* s = ref.get();
    if (paused_ && !s->ignoreListenerPause) continue;  // held where it is
    s->Mix(out, frames, kSampleRate, pose, volume_, categoryVolume(s->category));
  }
  // Clamped after summing: two sources at 0.8 and 0.7 add up to 1.5 and leave as 1.
  for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioSystem::Present(float realDt) {
  FollowSettings();
  // Written as a negated comparison so that NaN is refused too; it would otherwise stay in carry_
  // for good.
  if (!(realDt > 0) || !std::isfinite(realDt)) return;
  carry_ += static_cast<double>(realDt) * kSampleRate;
  // The small addition lets a total such as 734.9999995, short only by rounding, count as 735
  // frames. The remainder is then slightly negative, hence the max with 0 below. A total of 727.65
  // gives 727 frames and carries 0.65.
  auto frames = static_cast<int64_t>(std::floor(carry_ + 1e-6));
  carry_ = std::max(0.0, carry_ - static_cast<double>(frames));
  while (frames > 0) {
    // A long frame is split to fit block_: 3000 frames go out as 1024, 1024 and 952.
    int n = static_cast<int>(std::min<int64_t>(frames, kBlockFrames));
    Render(block_.data(), n);
    output_->Submit(block_.data(), n);
    frames -= n;
  }
}

}  // namespace engine

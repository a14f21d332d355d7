/*
 * Moves a time through a timeline and applies the state at that time to the bound scene objects.
 * Update hands the frame's delta to Advance, which sets time_, fires the signals passed and then
 * calls Apply; Play, SetTime and Evaluate call Apply directly. Apply notes in tracks_ what it took
 * over, entry i belonging to track i of built_, and Release uses those notes to hand the objects
 * back. Signals and activation switches can call back into the director, so Advance and Play look
 * at playing_ again after them.
 */
#include "engine/timeline/playable_director.h"

#include <cmath>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {

void TimelineBinding::Reflect(TypeBuilder<TimelineBinding>& t) {
  t.field("track", &TimelineBinding::track).field("target", &TimelineBinding::target);
}

void PlayableDirector::SetGenericBinding(const std::string& track, GameObject* target) {
  for (TimelineBinding& b : bindings)
    if (b.track == track) {
      b.target = Ref<GameObject>(target);
      return;
    }
  bindings.push_back({track, Ref<GameObject>(target)});
}

GameObject* PlayableDirector::GetGenericBinding(const std::string& track) const {
  for (const TimelineBinding& b : bindings)
    if (b.track == track) return b.target.get();
  return nullptr;
}

// With a duration of 4, time 9 becomes 1 under Loop and 4 in the other modes, and -1 becomes 0 in
// all. Under Loop exactly 4 becomes 0, the start. The d > 0 test keeps fmod from returning NaN for
// an empty timeline.
double PlayableDirector::EvaluationTime(double t) const {
  double d = duration();
  if (extrapolationMode == DirectorWrapMode::Loop && d > 0) return std::fmod(std::max(0.0, t), d);
  return std::clamp(t, 0.0, d);
}

void PlayableDirector::Apply(double t) {
  const TimelineAsset* asset = playableAsset.get();
  if (asset != built_) {
    Release();
    built_ = asset;
    tracks_.assign(asset ? asset->tracks.size() : 0, TrackState{});
  }
  if (!asset) return;
  live_ = true;
  const double d = asset->duration;
  t = EvaluationTime(t);
  for (size_t i = 0; i < asset->tracks.size(); ++i) {
    const TimelineTrack& track = asset->tracks[i];
    TrackState& st = tracks_[i];
    GameObject* go = GetGenericBinding(track.name);
    if (!go) continue;
    switch (track.kind) {
      case TimelineTrackKind::Activation: {
        bool on = track.ClipAt(t, d) >= 0;
        // Saved on the first touch only: later the object's state is the director's own doing, and
        // Revert would restore that instead.
        if (!st.touched) {
          st.touched = true;
          st.originalActive = go->activeSelf();
        }
        if (go->activeSelf() != on) go->SetActive(on);
        break;
      }
      case TimelineTrackKind::Animation: {
        auto* animator = go->GetComponent<Animator>();
        if (!animator) break;
        int c = track.ClipAt(t, d);
        if (c < 0) {
          if (st.animator) st.animator->ClearOverrideClip();
          st.animator.Reset();
          break;
        }
        const TimelineClip& clip = track.clips[static_cast<size_t>(c)];
        const AnimationClip& motion = clip.controller->clips[static_cast<size_t>(clip.clip)];
        // Seconds into the motion: with clipIn 0.5, start 2 and speed 2, time 3 gives 0.5 + 1 * 2
        // = 2.5. The animator gets it as a fraction of the motion's length, 0.5 for a motion of 5
        // seconds.
        double seconds = clip.clipIn + (std::min(t, clip.end) - clip.start) * clip.speed;
        animator->SetOverrideClip(clip.controller, clip.clip, seconds / motion.length, clip.WeightAt(t));
        if (st.animator && st.animator.get() != animator) st.animator->ClearOverrideClip();
        st.animator = Ref<Animator>(animator);
        break;
      }
      case TimelineTrackKind::Transform: {
        Transform* tr = go->transform();
        if (!track.position.empty()) tr->SetLocalPosition(track.PositionAt(t));
        if (!track.rotation.empty()) tr->SetLocalRotation(track.RotationAt(t));
        break;
      }
      case TimelineTrackKind::Signal: break;
    }
  }
}

void PlayableDirector::Release() {
  const TimelineAsset* asset = built_;
  for (size_t i = 0; asset && i < asset->tracks.size() && i < tracks_.size(); ++i) {
    const TimelineTrack& track = asset->tracks[i];
    TrackState& st = tracks_[i];
    if (st.animator) st.animator->ClearOverrideClip();
    st.animator.Reset();
    if (track.kind != TimelineTrackKind::Activation || !st.touched) continue;
    st.touched = false;
    GameObject* go = GetGenericBinding(track.name);
    if (!go) continue;
    switch (track.postPlaybackState) {
      case PostPlaybackState::LeaveAsIs: break;
      case PostPlaybackState::Active: go->SetActive(true); break;
      case PostPlaybackState::Inactive: go->SetActive(false); break;
      case PostPlaybackState::Revert: go->SetActive(st.originalActive); break;
    }
  }
}

void PlayableDirector::FireSignals(double from, double to) {
  const TimelineAsset* asset = playableAsset.get();
  // Leaving out from and including to means steps that share an end pass a signal once: one at
  // 0.05 fires in the step from 0 to 0.05, not in the next. An empty range fires nothing, so a
  // held timeline does not repeat its end signals.
  if (!asset || !(to > from)) return;
  TypeRegistry& registry = TypeRegistry::Get();
  // Copied out first: a signal may stop this director or switch objects.
  std::vector<std::pair<Ref<GameObject>, const TimelineSignal*>> due;
  for (const TimelineTrack& track : asset->tracks) {
    if (track.kind != TimelineTrackKind::Signal) continue;
    GameObject* go = GetGenericBinding(track.name);
    if (!go) continue;
    for (const TimelineSignal& s : track.signals)
      if (s.time > from && s.time <= to) due.emplace_back(Ref<GameObject>(go), &s);
  }
  // Signals were gathered track by track; the stable sort keeps track order, then list order, for
  // equal times.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.second->time < b.second->time; });
  // due points into the asset's signals, so the asset must outlive the loop even if a called
  // method replaces playableAsset.
  std::shared_ptr<TimelineAsset> hold = playableAsset.asset;
  for (auto& [ref, s] : due) {
    GameObject* go = ref.get();
    if (!go) continue;
    Object* target = go;
    if (s->component != "GameObject") {
      target = registry.FindComponent(*go, s->component);
      if (!target) continue;
    }
    registry.Call(*target, s->method, s->argument);
  }
}

void PlayableDirector::Advance(double dt) {
  const double d = duration();
  const double from = time_;
  double to = time_ + dt;
  if (to < d) {
    // Set before the signals fire, so that a called method sees the new time; Apply then reads
    // time_ again in case the method changed it.
    time_ = to;
    FireSignals(from, to);
    if (playing_) Apply(time_);
    return;
  }
  switch (extrapolationMode) {
    case DirectorWrapMode::Loop:
      if (d > 0) {
        // With d 4, a step from 3.9 to 4.2 fires what lies after 3.9 up to 4, then what lies up to
        // 0.2. The second range starts at minus infinity so that a signal at 0 is included.
        FireSignals(from, d);
        time_ = std::fmod(to, d);
        FireSignals(-std::numeric_limits<double>::infinity(), time_);
        if (playing_) Apply(time_);
        return;
      }
      [[fallthrough]];
    case DirectorWrapMode::Hold:
      time_ = d;
      FireSignals(from, d);
      if (playing_) Apply(d);
      return;
    case DirectorWrapMode::None:
      time_ = d;
      FireSignals(from, d);
      // An end signal may already have stopped the director. Going on would let Apply set live_
      // again, and Stop would raise stopped a second time.
      if (!playing_) return;
      Apply(d);
      Stop();
      return;
  }
}

void PlayableDirector::SetTime(double seconds) {
  time_ = std::isfinite(seconds) ? seconds : 0;
  Apply(time_);
}

void PlayableDirector::Play() {
  if (playing_ || !playableAsset) return;
  playing_ = true;
  // A signal at the very time playback starts from is passed on the first step.
  double start = time_;
  Apply(time_);
  // The next lower double as from makes a range that holds start alone; from equal to start would
  // give an empty one. Skipped when Apply's switching of objects stopped the director or moved its
  // time.
  if (playing_ && time_ == start) FireSignals(std::nextafter(start, -std::numeric_limits<double>::infinity()), start);
}

void PlayableDirector::Play(AssetRef<TimelineAsset> asset) {
  if (asset.get() != playableAsset.get()) {
    if (live_) Stop();
    playableAsset = std::move(asset);
    time_ = initialTime;
  }
  Play();
}

void PlayableDirector::Stop() {
  bool was = playing_ || live_;
  // Both flags fall before Release, because it may switch off the director's own object: OnDisable
  // then finds nothing live and does not call Stop again. time_ is reset before stopped is raised,
  // so a listener may call Play and start from initialTime.
  playing_ = false;
  live_ = false;
  Release();
  time_ = initialTime;
  if (was) stopped.Invoke();
}

void PlayableDirector::Pause() { playing_ = false; }

void PlayableDirector::Resume() {
  if (live_ && playableAsset) playing_ = true;
}

void PlayableDirector::Evaluate() { Apply(time_); }

// Play starts from time_, so this has to run before OnEnable.
void PlayableDirector::Awake() { time_ = initialTime; }

void PlayableDirector::OnEnable() {
  if (playOnAwake && playableAsset) Play();
}

void PlayableDirector::OnDisable() {
  if (playing_ || live_) Stop();
}

void PlayableDirector::Update() {
  if (!playing_ || !playableAsset) return;
  double dt = timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Advance(dt);
}

void PlayableDirector::Reflect(TypeBuilder<PlayableDirector>& t) {
  t.base<Behaviour>()
      .field("playableAsset", &PlayableDirector::playableAsset)
      .field("playOnAwake", &PlayableDirector::playOnAwake)
      .field("extrapolationMode", &PlayableDirector::extrapolationMode)
      .field("timeUpdateMode", &PlayableDirector::timeUpdateMode)
      .field("initialTime", &PlayableDirector::initialTime)
      .field("bindings", &PlayableDirector::bindings)
      .field("stopped", &PlayableDirector::stopped)
      .method("Play", static_cast<void (PlayableDirector::*)()>(&PlayableDirector::Play))
      .method("Play", &PlayableDirector::PlayAsset)
      .method("Stop", &PlayableDirector::Stop)
      .method("Pause", &PlayableDirector::Pause)
      .method("Resume", &PlayableDirector::Resume)
      .method("Evaluate", &PlayableDirector::Evaluate)
      .method("SetTime", &PlayableDirector::SetTimeOp);
}

void RegisterTimelineTypes() {
  RegisterAnimTypes();  // animation tracks load controllers
  RegisterEnum<DirectorWrapMode>(
      {{"Hold", DirectorWrapMode::Hold}, {"Loop", DirectorWrapMode::Loop}, {"None", DirectorWrapMode::None}});
  RegisterEnum<DirectorUpdateMode>({{"GameTime", DirectorUpdateMode::GameTime},
                                    {"UnscaledGameTime", DirectorUpdateMode::UnscaledGameTime}});
  RegisterEnum<PlayState>({{"Paused", PlayState::Paused}, {"Playing", PlayState::Playing}});
  TypeRegistry::Get().Register<PlayableDirector>("PlayableDirector");
  AssetLoaders::Register<TimelineAsset>([](const std::string& path) { return TimelineAsset::Load(path); },
                                        "TimelineAsset");
}

}  // namespace engine

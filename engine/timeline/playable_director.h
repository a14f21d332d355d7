#pragma once
// PlayableDirector: plays a TimelineAsset on the scene. Each track drives the object its name is
// bound to (`bindings`): activation tracks switch it on during their clips, animation tracks
// play a clip over its Animator, transform tracks move and turn it along keys, signal tracks
// call an operation on it as playback passes their time. The director advances in Update, on
// scaled game time (or unscaled, `timeUpdateMode`).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"
#include "engine/timeline/timeline_asset.h"

namespace engine {

class Animator;

// What happens at the end: hold the last frame and keep playing, start again, or stop.
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };
enum class DirectorUpdateMode { GameTime = 0, UnscaledGameTime = 1 };
enum class PlayState { Paused = 0, Playing = 1 };

// A track's name and the scene object it drives.
struct TimelineBinding {
  std::string track;
  Ref<GameObject> target;
  static void Reflect(TypeBuilder<TimelineBinding>& t);
};

class PlayableDirector : public Behaviour {
 public:
  static void Reflect(TypeBuilder<PlayableDirector>& t);

  AssetRef<TimelineAsset> playableAsset;
  bool playOnAwake = true;  // plays when the object becomes active
  DirectorWrapMode extrapolationMode = DirectorWrapMode::Hold;
  DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
  double initialTime = 0;  // where Play starts after a Stop, seconds
  std::vector<TimelineBinding> bindings;
  EventList stopped;  // raised when a playing or evaluated director stops (Stop, or the end with None)

  // Seconds into the timeline. Setting it evaluates the timeline there at once, playing or not;
  // signals between the old and the new time are passed over.
  double time() const { return time_; }
  void SetTime(double seconds);
  double duration() const { return playableAsset ? playableAsset->duration : 0; }
  PlayState state() const { return playing_ ? PlayState::Playing : PlayState::Paused; }
  // True from a Play or an evaluation until the next Stop: the timeline drives the scene.
  bool live() const { return live_; }

  // Starts or continues from the present time and evaluates there at once; nothing while playing.
  void Play();
  // Plays another timeline from initialTime (stopping the present one first when it differs).
  void Play(AssetRef<TimelineAsset> asset);
  // Ends playback: animators get their own pose back, activation tracks take their
  // post-playback state, the time returns to initialTime, and `stopped` is raised.
  void Stop();
  void Pause();   // holds the present frame
  void Resume();  // plays on from a pause; nothing when stopped
  void Evaluate();  // applies the timeline at the present time

  void SetGenericBinding(const std::string& track, GameObject* target);
  GameObject* GetGenericBinding(const std::string& track) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct TrackState {
    bool touched = false;       // activation: this director switched the object
    bool originalActive = false;
    Ref<Animator> animator;     // animation: the animator given a clip
  };
  void PlayAsset(AssetRef<TimelineAsset> asset) { Play(std::move(asset)); }
  void SetTimeOp(float seconds) { SetTime(seconds); }
  void Advance(double dt);
  void Apply(double t);
  void Release();
  void FireSignals(double from, double to);  // signals with from < time <= to
  double EvaluationTime(double t) const;

  double time_ = 0;
  bool playing_ = false;
  bool live_ = false;  // played or evaluated since the last Stop
  std::vector<TrackState> tracks_;
  const TimelineAsset* built_ = nullptr;
};

// Registers the director, its enums and the timeline loader ("TimelineAsset"); once at start-up.
void RegisterTimelineTypes();

}  // namespace engine

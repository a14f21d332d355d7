#pragma once
// TimelineAsset: a cut-scene as data (content/timelines/*.json), played by a PlayableDirector.
// Tracks are named; the director binds each name to a scene object. Times are seconds.
//
//   {"duration": 6, "tracks": [
//     {"name": "Bars", "type": "Activation", "clips": [{"start": 0, "end": 6}], "postPlaybackState": "Inactive"},
//     {"name": "Hero", "type": "Animation", "clips": [{"start": 1, "end": 3, "controller": "animators/x.json",
//       "clip": "Wave", "easeIn": 0.25, "easeOut": 0.25}]},
//     {"name": "Camera", "type": "Transform", "interpolation": "Harmonic",
//       "position": [[0, [0, 2, -5]], [4, [3, 2, -5]]], "rotation": [[0, [0, 0, 0]], [4, [0, 30, 0]]]},
//     {"name": "Subtitles", "type": "Signal", "signals": [{"time": 1.5, "component": "Text", "method": "SetText",
//       "argument": "Hold on!"}]}]}
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/reflect/value.h"

namespace engine {

enum class TimelineTrackKind { Activation, Animation, Transform, Signal };

// What an activation track leaves its object as when the director stops.
enum class PostPlaybackState { LeaveAsIs, Active, Inactive, Revert };

// How a transform track moves between two keys: straight, slowing to the key, easing in and
// out along half a cosine, or along a curve of the track's own (0..1 onto 0..1).
enum class TransformInterpolation { Linear, Deceleration, Harmonic, Custom };

struct TimelineClip {
  double start = 0, end = 0;  // seconds; the clip holds start <= t < end
  // Animation clips: the clip of a controller file, entered at clipIn seconds, played at speed.
  std::string controllerPath;
  std::shared_ptr<const AnimatorController> controller;
  int clip = -1;
  double clipIn = 0;
  float speed = 1;
  double easeIn = 0, easeOut = 0;  // seconds of blending in from and out to the animator's own pose

  // Weight of the clip at timeline time t: ramps over easeIn and easeOut, 1 between.
  float WeightAt(double t) const;
};

struct TransformKey {
  double time = 0;
  Vec3 value{0.0f};  // metres, or Euler degrees for rotations
};

struct TimelineSignal {
  double time = 0;
  std::string component;  // a registered type on the bound object, or "GameObject"
  std::string method;
  Value argument;
};

struct TimelineTrack {
  std::string name;
  TimelineTrackKind kind = TimelineTrackKind::Activation;
  std::vector<TimelineClip> clips;  // sorted by start, not overlapping
  PostPlaybackState postPlaybackState = PostPlaybackState::LeaveAsIs;
  std::vector<TransformKey> position, rotation;  // local; sorted by time
  TransformInterpolation interpolation = TransformInterpolation::Linear;
  AnimationCurve curve;  // Custom interpolation
  std::vector<TimelineSignal> signals;  // sorted by time

  // The clip holding time t, or -1. At the timeline's end (t >= duration) a clip reaching the
  // end still holds it, so a held last frame shows what the end shows.
  int ClipAt(double t, double duration) const;
  // A transform track's position / rotation at t (held before the first and after the last key).
  Vec3 PositionAt(double t) const;
  Quat RotationAt(double t) const;
  // 0..1 between two keys onto 0..1 by the interpolation.
  float Ease(float u) const;
};

class TimelineAsset {
 public:
  std::string path;
  double duration = 0;  // seconds: the "duration" given, or the end of the last clip, key or signal
  std::vector<TimelineTrack> tracks;

  // Reads a timeline file; throws DataError naming the file, the track and what is wrong.
  static std::shared_ptr<TimelineAsset> Load(const std::string& contentPath);
  static std::shared_ptr<TimelineAsset> Parse(const std::string& text, const std::string& fileName);

  const TimelineTrack* FindTrack(std::string_view name) const;
};

}  // namespace engine

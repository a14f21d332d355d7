#pragma once
// AnimationClip: one motion of a controller. A pose (keyed local bone rotations and optional
// position offsets over normalised time 0..1), a length, looping, a constant root-motion
// velocity, and events at normalised times.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/reflect/value.h"

namespace engine {

// A bone pose indexed by the controller's bone table. Rotations are offsets from the bind
// rotation (identity = rest); offsets are added to the bind local position.
struct Pose {
  std::vector<Quat> rotation;
  std::vector<Vec3> offset;

  void Reset(size_t boneCount);
  // this = lerp(this, other, t) per bone (slerp for rotations).
  void BlendToward(const Pose& other, float t);
};

// Adds weighted poses together; Finish normalises. Bones a clip does not key count as rest.
class PoseAccumulator {
 public:
  void Reset(size_t boneCount);
  void Add(const Pose& pose, float weight);
  void Finish(Pose& out) const;

 private:
  std::vector<Quat> rotation_;
  std::vector<Vec3> offset_;
};

struct BoneKey {
  float time = 0;  // normalised 0..1
  Vec3 value{0.0f};
};

struct BoneTrack {
  int bone = -1;  // index in the controller's bone table
  std::vector<BoneKey> rotation;  // Euler degrees, interpolated per component
  std::vector<BoneKey> position;  // metres, added to the bind local position
};

// A number keyed on a component of an object at or below the animator's (a UI rect's
// anchored position or size, an image's colour): the loader checked the names.
struct PropertyKey {
  float time = 0;  // normalised 0..1
  float value = 0;
};

struct PropertyTrack {
  std::string path;       // "" for the animator's own object, else a child path "Bars/Top"
  std::string component;  // a registered component type
  std::string field;      // a reflected field of it
  int element = -1;       // -1: the field is a number; else the index of x/y/z/w or r/g/b/a
  std::vector<PropertyKey> keys;  // sorted by time

  float Sample(float localTime) const;  // linear between keys, held before and after
};

struct AnimationEvent {
  float time = 0;  // normalised 0..1
  std::string functionName;
  Value argument;  // kind None when the event has none
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds, > 0
  bool loop = true;
  Vec3 rootVelocity{0.0f};  // local metres per second
  float rootYawSpeed = 0;   // degrees per second, positive turns +Z toward +X
  std::vector<BoneTrack> tracks;
  std::vector<PropertyTrack> properties;
  std::vector<AnimationEvent> events;  // sorted by time

  // The clip's own time 0..1 for a state's normalised time (wrapped or clamped).
  float LocalTime(double normalizedTime) const;
  // Writes the keyed bones of the pose at normalised state time; others are left alone.
  void Sample(double normalizedTime, Pose& pose) const;
  // Seconds of root motion between two normalised times of a state `stateLength` seconds
  // long (a blend's children share the state's time); non-looping clips stop at their end.
  float PlayingSeconds(double from, double to, float stateLength) const;
};

}  // namespace engine

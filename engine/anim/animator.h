#pragma once
// Animator: runs an AnimatorController on its object. Parameters are set by game code;
// every frame (the Animate phase, scaled time × speed) the layers' state machines advance,
// transitions fire and cross-fade, animation events call operations on the object's
// components or, when none has it, on the first child (depth first) whose components
// have it, root motion is reported (OnAnimatorMove) or applied, the blended pose is
// written onto the bone objects (descendants named after the bones), and the IK pass runs.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/human_bones.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace engine {

struct AnimatorStateInfo {
  std::string name;      // short name; empty when the layer plays nothing
  std::string layer;     // the layer's name
  float normalizedTime = 0;  // 0..1 over one pass; keeps growing past 1 (loops and clamped ends)
  float length = 0;      // seconds of one pass at speed 1
  float speed = 1;       // the state's speed (with its speed parameter)
  bool loop = false;
  int32_t shortNameHash = 0;
  int32_t fullPathHash = 0;  // hash of "Layer.State"

  // True for the short name ("Grounded") or the full path ("Base Layer.Grounded").
  bool IsName(std::string_view n) const;
};

// Every parameter's value by name, in the controller's order: {"Forward": 0.5, "Crouch": true,
// "flip": 2}. The animator's "parameters" field: run reports show it and copies keep it.
// Triggers read true while set.
struct AnimatorParameterValues {
  Json values = Json::object();
};

template <>
struct Codec<AnimatorParameterValues> {
  static void Read(AnimatorParameterValues& v, const Json& j, ReadContext&) {
    if (!j.is_object()) throw FieldError("expected an object of parameter values, got " + JsonKind(j));
    v.values = j;
  }
  static Json Write(const AnimatorParameterValues& v, WriteContext&) { return v.values; }
};

class Animator : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Animator>& t);

  // The controller; may be replaced or cleared at any time (parameters then start from the
  // new defaults; without one, getters read 0 / false and nothing plays).
  AssetRef<AnimatorController> runtimeAnimatorController;
  bool applyRootMotion = true;
  float speed = 1;  // playback rate, >= 0 meaningful

  // Replaces the controller from code (same as assigning the field).
  void SetController(std::shared_ptr<AnimatorController> controller);
  bool hasController() const { return static_cast<bool>(runtimeAnimatorController); }

  // Parameters by name. An unknown name logs one warning per animator and does nothing.
  void SetFloat(std::string_view name, float value);
  // Moves the value toward `value` with critical damping over `dampTime` seconds, as one
  // step of `deltaTime` seconds (call once per frame or step with that time).
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  // A trigger stays set until a transition that tests it fires (once) or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name);
  int GetInteger(std::string_view name);
  bool GetBool(std::string_view name);
  bool HasParameter(std::string_view name);
  int parameterCount();
  // All values at once (the "parameters" field). Setting checks each name against the
  // controller and each value against the parameter's type, and throws FieldError on a misfit
  // before changing anything; in data, "parameters" therefore comes after the controller.
  AnimatorParameterValues parameterValues() const;
  void SetParameterValues(const AnimatorParameterValues& values);

  // Jumps to a state: by short name or "Layer.State"; layer -1 searches every layer.
  // normalizedTime: where to start; left out (-infinity) keeps the time when the state is
  // already playing and starts at 0 otherwise. Takes effect at once and ends any transition.
  void Play(std::string_view stateName, int layer = -1,
            float normalizedTime = -std::numeric_limits<float>::infinity());
  // Cross-fades to a state over `duration` seconds, the destination starting at normalizedTime.
  void CrossFade(std::string_view stateName, float duration, int layer = -1, float normalizedTime = 0);

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
  // The destination of the running transition (empty name when none).
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
  bool IsInTransition(int layer);

  int layerCount();
  std::string GetLayerName(int layer);
  int GetLayerIndex(std::string_view name);  // -1 when absent
  // Layer weights 0..1; the base layer always weighs 1.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer);

  // Root motion of the last update, world space: metres and a rotation.
  Vec3 deltaPosition() const { return deltaPosition_; }
  Quat deltaRotation() const { return deltaRotation_; }
  Vec3 velocity() const { return velocity_; }  // deltaPosition / the update's time

  // Look-at goal of the IK pass; set from OnAnimatorIK, they apply to that update only.
  void SetLookAtPosition(const Vec3& worldPosition);
  // weight: overall 0..1; bodyWeight: share of the chest; headWeight: of the head;
  // clampWeight: 0 lets the head turn freely, 0.5 up to 90°, 1 not at all.
  void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                       float clampWeight = 0.5f);
  Vec3 lookAtPosition() const { return lookAt_.position; }
  float lookAtWeight() const { return lookAt_.weight; }

  // The bone object among this object's descendants named after the bone, or null.
  Transform* GetBoneTransform(HumanBodyBones bone);
  // Forgets the bone objects found so far; they are searched again (after a rebuild of the
  // skeleton). Rotations at that moment become the bind rotations.
  void Rebind();

  // A clip played over the controller (a timeline's animation track): clip `clip` of `source`
  // at normalised time, weighing `weight` 0..1 over the controller's pose, or over the bones'
  // bind pose when the animator has no controller; keyed properties move from the value they
  // hold toward the clip's by the weight. It stays until cleared, and clearing gives the
  // bones back to the controller from the next update.
  void SetOverrideClip(std::shared_ptr<const AnimatorController> source, int clip, double normalizedTime,
                       float weight);
  void ClearOverrideClip() { override_ = {}; }
  bool hasOverrideClip() const { return override_.source != nullptr; }

  // Advances by `deltaTime` seconds (already × speed) and runs the whole update; the
  // Animate phase calls this for every enabled animator.
  void Evaluate(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Param {
    float f = 0;
    int i = 0;
    bool b = false;
    float velocity = 0;  // damping state
  };
  struct Playback {
    int state = -1;
    double time = 0;     // normalised, grows
    bool fresh = true;   // not advanced since it was entered: its start point still counts
  };
  struct LayerState {
    Playback current;
    Playback next;       // state < 0: no transition
    float elapsed = 0;   // seconds into the transition
    float duration = 0;
    float weight = 0;
  };
  struct Binding {
    Ref<Transform> transform;
    Quat bindRotation{1, 0, 0, 0};
    Vec3 bindPosition{0.0f};
    bool searched = false;
    bool found = false;
  };
  struct LookAt {
    Vec3 position{0.0f};
    float weight = 0, body = 0, head = 1, eyes = 0, clamp = 0.5f;
  };

  // By-name operations for event lists and animation events.
  void SetTriggerOp(const std::string& n) { SetTrigger(n); }
  void PlayOp(const std::string& state) { Play(state); }
  void ResetTriggerOp(const std::string& n) { ResetTrigger(n); }

  const AnimatorController* Sync();  // rebuilds the run-time state when the controller changed
  Param* FindParam(std::string_view name, AnimatorControllerParameterType type, bool warn);
  void WarnOnce(const std::string& message);
  const AnimatorState* StateOf(int layer, int state) const;
  float StateSpeed(const AnimatorState& s) const;
  // A parameter as a number: an Int reads as its float value.
  float NumericValue(int parameter) const;
  // Each clip a motion plays with its weight (summing to `weight`), for the current parameters.
  using Weights = std::vector<std::pair<int, float>>;
  void MotionWeights(const Motion& m, float weight, Weights& out) const;
  // Seconds of one pass of a blend with these weights.
  float LengthOf(const Weights& w) const;
  AnimatorStateInfo InfoOf(int layer, const Playback& p) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitTimeReached(const AnimatorTransition& t, double prev, double now) const;
  void StartTransition(int layer, const AnimatorTransition& t);
  void Advance(int layer, Playback& p, float dt, bool collectEvents, Vec3* displacement, float* yaw);
  void StepLayer(int layer, float dt, Vec3& displacement, float& yaw);
  void DispatchEvents();
  void SampleMotion(int layer, const Playback& p, Pose& out);
  void BuildPose();
  void WritePose();
  void ApplyLookAt();
  Binding& Bind(const std::string& boneName);
  bool ResolvePlay(std::string_view stateName, int& layer, int& state);

  struct Override {
    std::shared_ptr<const AnimatorController> source;
    int clip = -1;
    double time = 0;
    float weight = 0;
  };
  struct PropertyValue {
    const PropertyTrack* track;
    float value, weight;
  };
  struct PropertyTarget {
    Ref<Component> component;
    bool searched = false;
    bool found = false;
  };
  void CollectLayerProperties();
  void CollectProperties(const AnimationClip& clip, double normalizedTime, float weight);
  void WriteProperties(bool blendFromCurrent);
  void ApplyOverride();
  Component* PropertyComponent(const PropertyTrack& track);

  Override override_;
  std::vector<PropertyValue> properties_;
  std::unordered_map<std::string, PropertyTarget> propertyTargets_;
  const AnimatorController* built_ = nullptr;
  std::shared_ptr<AnimatorController> keepAlive_;
  std::vector<Param> params_;
  std::vector<LayerState> layers_;
  std::unordered_map<std::string, Binding> bindings_;
  std::vector<const AnimationEvent*> events_;
  std::vector<std::string> warned_;
  Pose pose_, nextPose_, layerPose_, clipPose_;
  PoseAccumulator accumulator_;
  Vec3 deltaPosition_{0.0f};
  Quat deltaRotation_{1, 0, 0, 0};
  Vec3 velocity_{0.0f};
  LookAt lookAt_;
  std::vector<std::pair<Ref<Transform>, Quat>> ikRestore_;  // local rotations before the look-at
  bool registered_ = false;
};

// Registers the Animator, its enums and the controller loader; called once at start-up.
void RegisterAnimTypes();

}  // namespace engine

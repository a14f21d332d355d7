/*
 * Runs a controller's layered state machines on a game object. Evaluate advances every layer,
 * fires the clip events that were crossed, applies root motion, and then writes the pose and runs
 * the IK handlers. The live parameters and layer states are parallel to the controller's own
 * arrays and share their indices; Sync rebuilds them when the controller changes, so entry points
 * call it before indexing. Event and handler calls run outside code that may swap the controller
 * or disable the animator, so Evaluate checks for both after such calls.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/anim/animator_callbacks.h"
#include "engine/anim/animator_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

using PT = AnimatorControllerParameterType;

bool AnimatorStateInfo::IsName(std::string_view n) const { return !name.empty() && NamesState(n, layer, name); }

// ------------------------------------------------------------------ controller and parameters

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  // The path is copied out first because the next line moves the controller away.
  std::string path = controller ? controller->path : std::string();
  runtimeAnimatorController = AssetRef<AnimatorController>(std::move(path), std::move(controller));
  Sync();
}

// Compares the assigned controller with the one the state was built from and does nothing when
// they match. On a change every parameter and layer returns to its default, running transitions
// are lost, and past warnings may be logged again.
const AnimatorController* Animator::Sync() {
  const AnimatorController* c = runtimeAnimatorController.get();
  if (c == built_) return c;
  built_ = c;
  // built_ is a raw pointer; this shared reference keeps what it points to alive.
  keepAlive_ = runtimeAnimatorController.asset;
  params_.clear();
  layers_.clear();
  warned_.clear();
  if (!c) return nullptr;
  for (const AnimatorControllerParameter& p : c->parameters) {
    Param v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.defaultBool;
    params_.push_back(v);
  }
  for (const AnimatorLayer& l : c->layers) {
    LayerState s;
    s.current.state = l.defaultState;
    s.weight = l.defaultWeight;
    layers_.push_back(s);
  }
  return c;
}

// The full message text is the key, so a call repeated each frame logs once until the controller
// changes.
void Animator::WarnOnce(const std::string& message) {
  if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
  warned_.push_back(message);
  LogWarning("Animator on '" + gameObject()->name + "': " + message);
}

// Returns a pointer into params_, which is good only until Sync rebuilds the array. Bool and
// Trigger are interchangeable because both live in the same flag. Setters pass warn as true, while
// getters stay silent and fall back to zero or false.
Animator::Param* Animator::FindParam(std::string_view name, PT type, bool warn) {
  const AnimatorController* c = Sync();
  if (!c) {
    if (warn) WarnOnce("no controller");
    return nullptr;
  }
  int i = c->FindParameter(name);
  if (i < 0) {
    if (warn) WarnOnce("parameter '" + std::string(name) + "' does not exist");
    return nullptr;
  }
  bool fits = c->parameters[i].type == type ||
              (type == PT::Bool && c->parameters[i].type == PT::Trigger) ||
              (type == PT::Trigger && c->parameters[i].type == PT::Bool);
  if (!fits) {
    if (warn) WarnOnce("parameter '" + std::string(name) + "' is of another type");
    return nullptr;
  }
  return &params_[i];
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Param* p = FindParam(name, PT::Float, true)) {
    p->f = value;
    // A value set outright drops the smoothing speed, so a later damped call starts from rest.
    p->velocity = 0;
  }
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  Param* p = FindParam(name, PT::Float, true);
  // With no time elapsed, both the value and its smoothing speed stay as they are.
  if (!p || deltaTime <= 0) return;
  p->f = math::SmoothDamp(p->f, value, p->velocity, dampTime, deltaTime);
}

void Animator::SetInteger(std::string_view name, int value) {
  if (Param* p = FindParam(name, PT::Int, true)) p->i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Param* p = FindParam(name, PT::Bool, true)) p->b = value;
}
void Animator::SetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, PT::Trigger, true)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, PT::Trigger, true)) p->b = false;
}
float Animator::GetFloat(std::string_view name) {
  Param* p = FindParam(name, PT::Float, false);
  return p ? p->f : 0.0f;
}
int Animator::GetInteger(std::string_view name) {
  Param* p = FindParam(name, PT::Int, false);
  return p ? p->i : 0;
}
bool Animator::GetBool(std::string_view name) {
  Param* p = FindParam(name, PT::Bool, false);
  return p ? p->b : false;
}
// True for a parameter of any type, so a typed getter may still return its fallback.
bool Animator::HasParameter(std::string_view name) {
  const AnimatorController* c = Sync();
  return c && c->FindParameter(name) >= 0;
}
int Animator::parameterCount() {
  const AnimatorController* c = Sync();
  return c ? static_cast<int>(c->parameters.size()) : 0;
}

// ------------------------------------------------------------------ states and layers

bool Animator::ResolvePlay(std::string_view stateName, int& layer, int& state) {
  const AnimatorController* c = Sync();
  if (!c) return false;
  for (int l = 0; l < static_cast<int>(c->layers.size()); ++l) {
    // A negative layer searches all layers in order and the first match wins; the found index is
    // written back for the caller.
    if (layer >= 0 && l != layer) continue;
    int s = c->layers[l].FindState(stateName);
    if (s >= 0) {
      layer = l;
      state = s;
      return true;
    }
  }
  WarnOnce("state '" + std::string(stateName) + "' not found" +
           (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
  return false;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  int state = -1;
  if (!ResolvePlay(stateName, layer, state)) return;
  LayerState& L = layers_[layer];
  // A non-finite time means no start time was asked for: a state that is already current plays on,
  // another one starts at 0. With a finite time the state restarts there even if it is current.
  bool keep = !std::isfinite(normalizedTime);
  if (!(keep && L.current.state == state)) L.current = {state, keep ? 0.0 : double(normalizedTime), true};
  // Cancels a running transition in both cases.
  L.next.state = -1;
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer, float normalizedTime) {
  if (duration <= 0) {
    Play(stateName, layer, normalizedTime);
    return;
  }
  int state = -1;
  if (!ResolvePlay(stateName, layer, state)) return;
  LayerState& L = layers_[layer];
  // Overwrites the destination of a transition already running; the current state stays as the
  // source and keeps its time. Unlike Play, this restarts a state that is already current.
  L.next = {state, double(normalizedTime), true};
  L.elapsed = 0;
  L.duration = duration;
}

// Reads built_ without syncing, so callers sync first. The index -1, used for no state, comes back
// as null.
const AnimatorState* Animator::StateOf(int layer, int state) const {
  if (!built_ || layer < 0 || layer >= static_cast<int>(built_->layers.size())) return nullptr;
  const auto& states = built_->layers[layer].states;
  if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
  return &states[state];
}

float Animator::StateSpeed(const AnimatorState& s) const {
  float v = s.speed * (s.speedParameter >= 0 ? params_[s.speedParameter].f : 1.0f);
  return std::max(0.0f, v);  // playing backwards is not supported
}

// Describes one playback at the present parameter values, so the length of a blend can change
// between calls. The time is not wrapped: 2.3 means 30% into the third pass of a loop. Length
// leaves out speed, which is reported separately.
AnimatorStateInfo Animator::InfoOf(int layer, const Playback& p) const {
  AnimatorStateInfo info;
  const AnimatorState* s = StateOf(layer, p.state);
  if (!s) return info;
  info.name = s->name;
  info.layer = built_->layers[layer].name;
  info.normalizedTime = static_cast<float>(p.time);
  Weights w;
  MotionWeights(s->motion, 1, w);
  info.length = LengthOf(w);
  info.speed = StateSpeed(*s);
  // A blend counts as looping as soon as one contributing clip loops.
  for (auto& [clip, weight] : w) info.loop |= weight > 0 && built_->clips[clip].loop;
  info.shortNameHash = s->nameHash;
  info.fullPathHash = s->fullPathHash;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
  Sync();
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  return InfoOf(layer, layers_[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
  Sync();
  if (layer < 0 || layer >= static_cast<int>(layers_.size()) || layers_[layer].next.state < 0) return {};
  return InfoOf(layer, layers_[layer].next);
}

bool Animator::IsInTransition(int layer) {
  Sync();
  // A destination index of 0 or more is the one mark of a running transition.
  return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[layer].next.state >= 0;
}

int Animator::layerCount() {
  Sync();
  return static_cast<int>(layers_.size());
}

std::string Animator::GetLayerName(int layer) {
  const AnimatorController* c = Sync();
  if (!c || layer < 0 || layer >= static_cast<int>(c->layers.size())) return {};
  return c->layers[layer].name;
}

int Animator::GetLayerIndex(std::string_view name) {
  const AnimatorController* c = Sync();
  return c ? c->FindLayer(name) : -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
  Sync();
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
    WarnOnce("layer " + std::to_string(layer) + " does not exist");
    return;
  }
  // The base layer is always at full weight, so setting it is ignored without a warning, and
  // GetLayerWeight answers 1 whatever is stored.
  if (layer == 0) return;
  layers_[layer].weight = math::Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) {
  Sync();
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
  return layer == 0 ? 1.0f : layers_[layer].weight;
}

// ------------------------------------------------------------------ the update

float Animator::NumericValue(int p) const {
  return built_->parameters[p].type == PT::Int ? static_cast<float>(params_[p].i) : params_[p].f;
}

// Flattens a motion tree into clip and weight pairs. The weight passed in is divided among the
// children, so a call with 1 gives shares that add up to 1. Branches of zero weight are dropped,
// and a clip reached by two branches is listed twice.
void Animator::MotionWeights(const Motion& m, float weight, Weights& out) const {
  if (weight <= 0) return;
  switch (m.kind) {
    case Motion::Kind::Clip: out.emplace_back(m.clip, weight); return;
    case Motion::Kind::Blend1D: {
      float v = NumericValue(m.parameterX);
      const auto& ch = m.children;
      // Values outside the thresholds hold the end child. These checks need at least one child,
      // with thresholds in ascending order.
      if (ch.size() == 1 || v <= ch.front().threshold) return MotionWeights(ch.front().motion, weight, out);
      if (v >= ch.back().threshold) return MotionWeights(ch.back().motion, weight, out);
      for (size_t i = 0; i + 1 < ch.size(); ++i) {
        float a = ch[i].threshold, b = ch[i + 1].threshold;
        // The half-open test skips pairs with equal thresholds, so the division is never by zero.
        // With thresholds 0 and 2, a value of 0.5 gives u = 0.25 and weights of 0.75 and 0.25.
        if (v >= a && v < b) {
          float u = (v - a) / (b - a);
          MotionWeights(ch[i].motion, weight * (1 - u), out);
          MotionWeights(ch[i + 1].motion, weight * u, out);
          return;
        }
      }
      return;
    }
    case Motion::Kind::Blend2D: {
      // Freeform cartesian blending by gradient bands: a child's influence falls to zero
      // toward each of the other children.
      Vec2 p(NumericValue(m.parameterX), NumericValue(m.parameterY));
      const auto& ch = m.children;
      std::vector<float> h(ch.size(), 1.0f);
      float sum = 0;
      for (size_t i = 0; i < ch.size(); ++i) {
        for (size_t j = 0; j < ch.size(); ++j) {
          if (i == j) continue;
          Vec2 ij = ch[j].position - ch[i].position;
          // The projection onto the line from child i to child j is 0 at i and 1 at j. With
          // children at (0,0) and (1,0), the point (0.25,0) gives influences of 0.75 and 0.25. Two
          // children at one position would make the divisor zero.
          float t = 1.0f - glm::dot(p - ch[i].position, ij) / glm::dot(ij, ij);
          h[i] = std::min(h[i], math::Clamp01(t));
        }
        sum += h[i];
      }
      if (sum <= 1e-6f) {  // outside every band: the nearest child
        size_t best = 0;
        for (size_t i = 1; i < ch.size(); ++i)
          if (glm::length(p - ch[i].position) < glm::length(p - ch[best].position)) best = i;
        return MotionWeights(ch[best].motion, weight, out);
      }
      // Influences need not add up to 1 with three or more children, so they are divided by their
      // sum.
      for (size_t i = 0; i < ch.size(); ++i) MotionWeights(ch[i].motion, weight * h[i] / sum, out);
      return;
    }
  }
}

// Weighted mean length in seconds: 1 s and 2 s clips at equal weight give 1.5 s. Since callers
// divide by it, there is a small floor, and a state with no clips counts as 1 s.
float Animator::LengthOf(const Weights& w) const {
  float len = 0, total = 0;
  for (auto& [clip, weight] : w) {
    len += built_->clips[clip].length * weight;
    total += weight;
  }
  return total > 0 ? std::max(1e-4f, len / total) : 1.0f;
}

// All conditions must hold; an empty list passes, which lets a transition depend on exit time
// alone.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const Param& p = params_[c.parameter];
    const float v = NumericValue(c.parameter);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = p.b; break;
      case AnimatorConditionMode::IfNot: ok = !p.b; break;
      case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
      case AnimatorConditionMode::Less: ok = v < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, double prev, double now) const {
  // From 1 up the exit time counts total passes: 2.5 means halfway through the third one. Time is
  // never wrapped, so once reached it stays reached.
  if (t.exitTime >= 1) return now >= t.exitTime;
  // Below 1 the exit point comes round on every pass.
  return now - std::floor(now) >= t.exitTime || std::floor(now) > std::floor(prev);
}

void Animator::StartTransition(int layer, const AnimatorTransition& t) {
  // Taking a transition uses up the triggers it tested, while bools keep their value. Layers step
  // in order, so a trigger used by one layer is already off for the layers after it.
  for (const AnimatorCondition& c : t.conditions)
    if (built_->parameters[c.parameter].type == PT::Trigger) params_[c.parameter].b = false;
  LayerState& L = layers_[layer];
  Playback dest{t.destination, double(t.offset), true};
  // Without a duration the switch is immediate and no blend is set up.
  if (t.duration <= 0) {
    L.current = dest;
    L.next.state = -1;
  } else {
    L.next = dest;
    L.elapsed = 0;
    L.duration = t.duration;
  }
}

// Moves one playback on by dt and adds its root motion to displacement and yaw, which the caller
// must have zeroed. Weights are taken once, so the length, the motion and the choice of events all
// rest on the same blend.
void Animator::Advance(int layer, Playback& p, float dt, bool collectEvents, Vec3* displacement, float* yaw) {
  const AnimatorState* s = StateOf(layer, p.state);
  if (!s) return;
  double prev = p.time;
  Weights w;
  MotionWeights(s->motion, 1, w);
  const float length = LengthOf(w);
  // Seconds become a share of the state's length: 0.1 s at speed 1 in a 2 s state adds 0.05.
  double now = prev + double(dt) * StateSpeed(*s) / length;
  p.time = now;
  const std::pair<int, float>* dominant = nullptr;
  for (const auto& cw : w) {
    const AnimationClip& clip = built_->clips[cw.first];
    // Velocities are per second of playing, so a blend moves at the weighted mean speed.
    float secs = clip.PlayingSeconds(prev, now, length);
    *displacement += clip.rootVelocity * (secs * cw.second);
    *yaw += clip.rootYawSpeed * secs * cw.second;
    if (!dominant || cw.second > dominant->second) dominant = &cw;
  }
  // Events come from the clip that weighs most, so a blend does not repeat footsteps.
  if (collectEvents && dominant) {
    const AnimationClip& clip = built_->clips[dominant->first];
    double firstPass = std::floor(prev), lastPass = std::floor(now);
    // A clip that does not loop has a single pass, so its events cannot come round again as time
    // runs past 1.
    if (!clip.loop) firstPass = lastPass = 0;
    lastPass = std::min(lastPass, firstPass + 16);  // a huge step fires a bounded number of passes
    for (double k = firstPass; k <= lastPass; ++k)
      for (const AnimationEvent& e : clip.events) {
        double at = k + e.time;
        // The open lower end keeps an event on a step boundary from firing twice. A playback that
        // has just started also accepts one exactly at its start time, which no earlier step could
        // have fired.
        if ((at > prev || (p.fresh && at >= prev)) && at <= now) events_.push_back(&e);
      }
  }
  p.fresh = false;
}

// Advances one layer, then either carries on its transition or looks for a new one. A transition
// chosen here starts to advance on the next step, because both playbacks have had their turn by
// then.
void Animator::StepLayer(int layer, float dt, Vec3& displacement, float& yaw) {
  LayerState& L = layers_[layer];
  const AnimatorLayer& def = built_->layers[layer];
  // Events of an upper layer at zero weight are dropped, though its states keep advancing.
  bool collect = layer == 0 || L.weight > 0;
  Vec3 dCur(0.0f), dNext(0.0f);
  float yCur = 0, yNext = 0;
  // Saved before Advance overwrites it, since the exit time test needs both ends of the step.
  double prev = L.current.time;
  Advance(layer, L.current, dt, collect, &dCur, &yCur);
  if (L.next.state >= 0) {
    Advance(layer, L.next, dt, collect, &dNext, &yNext);
    L.elapsed += dt;
    float t = L.duration > 0 ? math::Clamp01(L.elapsed / L.duration) : 1.0f;
    // Root motion is cross-faded by the share of the duration that has passed: 0.1 s into 0.4 s
    // takes a quarter from the destination.
    displacement = dCur + (dNext - dCur) * t;
    yaw = yCur + (yNext - yCur) * t;
    if (L.elapsed >= L.duration) {
      // The destination becomes current with the time it has already played, so the motion does
      // not jump.
      L.current = L.next;
      L.next.state = -1;
    }
    return;  // a running transition is not interrupted
  }
  displacement = dCur;
  yaw = yCur;
  double now = L.current.time;
  auto ready = [&](const AnimatorTransition& t) {
    return ConditionsHold(t) && (!t.hasExitTime || ExitTimeReached(t, prev, now));
  };
  // Transitions from any state come before the state's own, and within each list the first ready
  // one wins. Unless self transitions are allowed, the current state is skipped, or a condition
  // that stays true would restart it on every step.
  for (const AnimatorTransition& t : def.anyStateTransitions)
    if ((t.canTransitionToSelf || t.destination != L.current.state) && ready(t)) {
      StartTransition(layer, t);
      return;
    }
  if (const AnimatorState* s = StateOf(layer, L.current.state))
    for (const AnimatorTransition& t : s->transitions)
      if (ready(t)) {
        StartTransition(layer, t);
        return;
      }
}

// Converts an event's argument to the kind the operation takes, or clears ok. An int 3 passes as
// 3.0 and a float 2.0 passes as 2, but 2.5 is refused for an int.
static Value FitArgument(const Value& v, const MethodInfo& m, bool& ok) {
  ArgKind want = m.arg;
  ok = true;
  // Checked before the plain kind comparison, which would let an asset of another type through.
  if (want == ArgKind::Asset && v.kind == ArgKind::Asset) {
    ok = v.assetType && m.assetType && *v.assetType == *m.assetType;
    return ok ? v : Value{};
  }
  if (want == v.kind) return v;
  if (want == ArgKind::None) return Value::None();  // an operation without argument ignores it
  if (want == ArgKind::Float && v.kind == ArgKind::Int) return Value::Float(static_cast<float>(v.i));
  if (want == ArgKind::Int && v.kind == ArgKind::Float && v.f == std::floor(v.f))
    return Value::Int(static_cast<int>(v.f));
  if (v.kind == ArgKind::None) {  // no argument given: the operation gets its type's zero
    Value z;
    z.kind = want;
    if (want == ArgKind::Asset) z.assetType = m.assetType;
    return want == ArgKind::Object ? Value::FromObject(nullptr) : z;
  }
  ok = false;
  return {};
}

// The object that receives an event: the first, in the order of a depth-first walk from the
// animator's object (the object itself, then each child and its children in child order),
// whose components have an operation of that name. Inactive objects are passed over.
static GameObject* EventReceiver(GameObject* root, const std::string& name) {
  const TypeRegistry& registry = TypeRegistry::Get();
  std::vector<Transform*> stack{root->transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject* go = t->gameObject();
    // Skipping here also passes over everything below the object, as its children are never
    // pushed. The root is exempt from the test.
    if (go != root && !go->activeInHierarchy()) continue;
    for (const auto& c : go->components()) {
      if (c->IsDestroying()) continue;
      const TypeInfo* type = registry.TypeOf(*c);
      if (type && type->FindMethod(name)) return go;
    }
    const std::vector<Transform*>& children = t->children();
    // Pushed in reverse so that the first child is popped first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

void Animator::DispatchEvents() {
  if (events_.empty()) return;
  std::shared_ptr<AnimatorController> hold = keepAlive_;  // events may replace the controller
  std::vector<const AnimationEvent*> events;
  // The queue is emptied before any call, so an operation that gets back here does not fire the
  // same events again.
  events.swap(events_);
  const TypeRegistry& registry = TypeRegistry::Get();
  Ref<GameObject> self(gameObject());
  for (const AnimationEvent* pe : events) {
    // An earlier event may have destroyed the object, which ends the rest.
    if (!self) return;
    const AnimationEvent& e = *pe;
    GameObject* receiver = EventReceiver(self.get(), e.functionName);
    if (!receiver) {
      WarnOnce("animation event '" + e.functionName + "' has no receiver on " + self->name +
               " or its children");
      continue;
    }
    // A copied list of references, since an operation may add or remove components while the loop
    // runs. Every component of the receiver that has the operation is called, not just the first.
    std::vector<Ref<Component>> targets;
    for (const auto& c : receiver->components())
      if (!c->IsDestroying()) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
      Component* c = ref.get();
      if (!c) continue;
      const TypeInfo* type = registry.TypeOf(*c);
      const MethodInfo* m = type ? type->FindMethod(e.functionName) : nullptr;
      if (!m) continue;
      bool ok = false;
      Value arg = FitArgument(e.argument, *m, ok);
      if (!ok) {
        WarnOnce("event '" + e.functionName + "' has an argument that " + type->name + "." + e.functionName +
                 " does not take");
        continue;
      }
      // FitArgument hands back the kind the operation takes.
      m->call(c, arg);
    }
  }
}

void Animator::Evaluate(float deltaTime) {
  const AnimatorController* c = Sync();
  deltaPosition_ = Vec3(0.0f);
  deltaRotation_ = math::Identity();
  velocity_ = Vec3(0.0f);
  if (!c) {
    ApplyOverride();  // a timeline may pose an animator that has no controller
    return;
  }
  // Keeps this controller alive to the end of the call and serves as the mark to compare with
  // after outside code has run.
  std::shared_ptr<AnimatorController> hold = keepAlive_;
  float dt = std::max(0.0f, deltaTime);
  events_.clear();
  Vec3 displacement(0.0f);
  float yaw = 0;
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
    Vec3 d(0.0f);
    float y = 0;
    StepLayer(l, dt, d, y);
    if (l == 0) displacement = d, yaw = y;  // root motion comes from the base layer
  }
  Transform* tr = transform();
  // Turns the local displacement by the rotation from before this step's yaw is applied.
  deltaPosition_ = tr->rotation() * displacement;
  deltaRotation_ = math::AngleAxis(yaw, Vec3(0, 1, 0));
  velocity_ = dt > 0 ? deltaPosition_ / dt : Vec3(0.0f);

  DispatchEvents();
  // Past this point the layers may belong to another controller, so the rest waits for the next
  // evaluation.
  if (Sync() != hold.get() || !isActiveAndEnabled()) return;

  std::vector<Ref<Component>> components;
  for (const auto& comp : gameObject()->components())
    if (!comp->IsDestroying()) components.emplace_back(comp.get());
  bool handled = false;
  for (const Ref<Component>& ref : components) {
    Component* comp = ref.get();
    auto* h = dynamic_cast<AnimatorMoveHandler*>(comp);
    if (!h) continue;
    // A handler takes over root motion by being present: a disabled one is not called, yet it
    // still stops the automatic movement below.
    handled = true;
    if (comp->isActiveAndEnabled()) h->OnAnimatorMove();
  }
  if (!handled && applyRootMotion) {
    tr->SetPosition(tr->position() + deltaPosition_);
    // Multiplying on the left turns the object about the outer up axis, even when the object
    // itself is tilted.
    tr->SetRotation(deltaRotation_ * tr->rotation());
  }
  if (Sync() != hold.get() || !isActiveAndEnabled()) return;

  // The pose comes after root motion and before IK, so handlers adjust bones that already hold
  // this step's animation.
  BuildPose();
  WritePose();
  CollectLayerProperties();
  WriteProperties(false);
  ApplyOverride();

  // Clears the weight of the last evaluation, so a look-at lasts only if it is asked for again
  // during the IK calls.
  lookAt_.weight = 0;
  for (int l = 0; l < static_cast<int>(built_->layers.size()); ++l) {
    if (!built_->layers[l].ikPass) continue;
    for (const Ref<Component>& ref : components) {
      Component* comp = ref.get();
      // A component destroyed since the list was made gives null here, and the cast of null is
      // null, so it is skipped.
      auto* h = dynamic_cast<AnimatorIKHandler*>(comp);
      if (h && comp->isActiveAndEnabled()) h->OnAnimatorIK(l);
    }
    // Checked after each layer because the loop goes on to read built_, which a handler may have
    // changed.
    if (Sync() != hold.get() || !isActiveAndEnabled()) return;
  }
  ApplyLookAt();
}

// ------------------------------------------------------------------ lifecycle and reflection

void Animator::OnEnable() {
  AnimatorSystem::Of(world()).Add(this);
  registered_ = true;
}

void Animator::OnDisable() {
  // The system may be gone by now, so the lookup is allowed to come back empty.
  if (registered_)
    if (AnimatorSystem* s = world().GetSubsystem<AnimatorSystem>()) s->Remove(this);
  registered_ = false;
}

// Event dispatch looks operations up by their registered names, so an animation event named
// SetTrigger can reach an animator. Parameters go through a getter and setter pair instead of
// exposing the live array.
void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.base<Behaviour>()
      .field("runtimeAnimatorController", &Animator::runtimeAnimatorController)
      .field("applyRootMotion", &Animator::applyRootMotion)
      .field("speed", &Animator::speed)
      .property("parameters", &Animator::parameterValues, &Animator::SetParameterValues)
      .method("SetTrigger", &Animator::SetTriggerOp)
      .method("ResetTrigger", &Animator::ResetTriggerOp)
      .method("Rebind", &Animator::Rebind)
      .method("Play", &Animator::PlayOp);
}

}  // namespace engine

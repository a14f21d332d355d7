/*
 * Collects queued events and turns them once a frame into state that is read by name. BeginFrame
 * fixes the order: the script runs, Commit updates the raw devices, UpdateNamed derives axes and
 * buttons from them, CommitVirtual adds the on-screen layer and BuildPointers lists mouse and
 * fingers, each step using results of earlier ones. Queue and the Virtual setters only store what
 * they are given, so it shows at the next BeginFrame at the earliest. The per-button and per-axis
 * vectors share their indices with the lists in map_, which is why SetMap resizes them together.
 */
#include "engine/input/input_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/input/input_system_internal.h"

namespace engine {
namespace {

// Identifies one control whose held state a queued event changes, so that a press and a
// release of the same control within one frame are spread over two frames.
using ControlId = std::tuple<int, int64_t, int64_t>;

// The first number is the class of control, and its order matters: Commit takes classes 0 to 2 as
// those that ReleaseAll resets. Events without a held state, such as mouse motion, give nullopt
// and are held back only when everything is.
std::optional<ControlId> ControlOf(const InputSystem::RawEvent& e) {
  using T = InputSystem::RawEvent::Type;
  switch (e.type) {
    case T::Key: return ControlId{0, 0, e.code};
    case T::MouseButton: return ControlId{1, 0, e.code};
    case T::PadButton: return ControlId{2, e.device, e.code};
    // Moves share the finger's id so that they wait behind a deferred touch or lift of the same
    // finger instead of overtaking it.
    case T::FingerDown:
    case T::FingerMove:
    case T::FingerUp: return ControlId{3, e.touch, e.finger};
    case T::NamedButton: return ControlId{4, static_cast<int64_t>(std::hash<std::string>{}(e.name)), 0};
    default: return std::nullopt;
  }
}

// Keeps the sign of the stronger value: 0.3 and -0.8 give -0.8. On a tie the first argument wins,
// so 1 and -1 give 1.
float MaxMagnitude(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// Rescales what lies beyond the zone, so the output starts at 0 at its edge instead of jumping.
// With a zone of 0.2, 0.6 gives 0.4 / 0.8 = 0.5, -0.6 gives -0.5 and 0.2 gives 0.
float ApplyDeadZone(float v, float deadZone) {
  float m = std::fabs(v);
  if (m <= deadZone) return 0;
  return std::copysign(std::min(1.0f, (m - deadZone) / (1.0f - deadZone)), v);
}

// Asked before each SDL_GameControllerClose here, because a handle must not go to SDL once its
// controller subsystem has shut down.
bool SdlControllersReady() { return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0; }

}  // namespace

// A broken input.json is logged, not passed on: Load throws before the assignment, so map is still
// empty. SetMap runs in every case to give the state vectors their sizes.
InputSystem::InputSystem(World& world) : world_(world) {
  InputMap map;
  if (Content::Exists("input.json")) {
    try {
      map = InputMap::Load("input.json");
    } catch (const DataError& e) {
      LogError(std::string("Input: ") + e.what() + " (the desktop mapping stays empty)");
    }
  }
  SetMap(std::move(map));
}

InputSystem::~InputSystem() {
  if (!SdlControllersReady()) return;
  for (auto& pad : pads_)
    if (pad->handle) SDL_GameControllerClose(pad->handle);
  // A queued event may carry an open handle that no pad has taken over yet.
  for (auto& e : queue_)
    if (e.handle) SDL_GameControllerClose(e.handle);
}

InputSystem& InputSystem::Of(World& world) {
  auto* s = world.GetSubsystem<InputSystem>();
  return s ? *s : *world.AddSubsystem<InputSystem>(world);
}

// Null only without a current world; otherwise Of adds the system on first use.
InputSystem* InputSystem::Current() {
  World* w = World::CurrentOrNull();
  return w ? &Of(*w) : nullptr;
}

// Resets the state of all named buttons and axes, so a button whose key is held across the change
// reports a new press at the next UpdateNamed. Entries already in virtualButtons_ stay.
void InputSystem::SetMap(InputMap map) {
  map_ = std::move(map);
  buttons_.assign(map_.buttons().size(), ButtonState{});
  axisKeys_.assign(map_.axes().size(), 0.0f);
  axisValue_.assign(map_.axes().size(), 0.0f);
  axisRaw_.assign(map_.axes().size(), 0.0f);
  // Every desktop button and every listed feed also reads through the on-screen layer.
  for (const auto& b : map_.buttons()) virtualButtons_[b.name];
  // Feeds that name only an axis need no entry, because VirtualGetAxis looks the feed up when it
  // is read.
  for (const auto& [name, feed] : map_.virtualFeeds())
    if (map_.FindButton(feed)) virtualButtons_[name];
}

void InputSystem::Queue(RawEvent e) { queue_.push_back(std::move(e)); }

// ------------------------------------------------------------------ the frame

void InputSystem::BeginFrame() {
  // Runs ahead of Commit so that whatever it queues can count in this same frame.
  RunScript();
  Commit();
  // A claim is decided in the frame of the press and then kept until release, wherever the mouse
  // moves. It needs the fresh flags from Commit and must be settled before UpdateNamed, since
  // ControlHeld hides claimed buttons from the named bindings.
  for (int b = 0; b < kMouseButtonCount; ++b) {
    if (!mouseHeld_[b]) mouseClaimed_[b] = false;
    else if (mouseDown_[b] && mouseClaimTest_) mouseClaimed_[b] = mouseClaimTest_(mousePosition_);
  }
  // Unscaled time keeps the axis ramps running at their normal speed when game time is slowed or
  // stopped.
  UpdateNamed(world_.time().unscaledDeltaTime);
  CommitVirtual();
  BuildPointers();
}

// Clears the one-frame flags and applies the queue in order, letting a control change its held
// state only once a frame. Space down, up, down queued together takes three frames: the first down
// applies now, the up next frame and the second down in the third. Without this a quick tap would
// end with the key not held, and UpdateNamed would miss it.
void InputSystem::Commit() {
  keyDown_.fill(false);
  keyUp_.fill(false);
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  mouseDelta_ = Vec2(0.0f);
  wheel_ = Vec2(0.0f);
  // A lifted finger stays through the frame of its lift so that BuildPointers can report Ended; it
  // goes here, one frame later.
  std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
  for (auto& f : fingers_) {
    // Taken before any event is applied, so position minus last is the movement of this frame
    // alone.
    f.last = f.position;
    f.began = false;
  }

  std::vector<ControlId> changed;
  std::vector<ControlId> blocked;
  std::vector<RawEvent> deferred;
  bool blockAll = false;
  auto has = [](const std::vector<ControlId>& v, const ControlId& id) {
    return std::find(v.begin(), v.end(), id) != v.end();
  };
  std::vector<RawEvent> pending = std::move(queue_);
  queue_.clear();
  for (auto& e : pending) {
    auto id = ControlOf(e);
    if (blockAll || (id && has(blocked, *id))) {
      deferred.push_back(std::move(e));
      continue;
    }
    // WouldChange lets harmless repeats through, such as a second "down" for a held key or a move
    // of a finger that has just touched; Apply deals with them without a state change.
    if (id && has(changed, *id) && WouldChange(e)) {
      // Would undo a change made this frame: keep it, and everything after it on the same
      // control, for the next frame.
      blocked.push_back(*id);
      deferred.push_back(std::move(e));
      continue;
    }
    // ReleaseAll would wipe out a key, mouse or pad press from this same frame, so it then waits,
    // and everything behind it waits too. Otherwise a later press would be applied first and then
    // undone by the older release. Fingers and script names don't count, as ReleaseAll leaves them
    // alone.
    if (e.type == RawEvent::Type::ReleaseAll) {
      bool conflict = false;
      for (const auto& c : changed) conflict |= std::get<0>(c) <= 2;
      if (conflict) {
        blockAll = true;
        deferred.push_back(std::move(e));
        continue;
      }
    }
    if (Apply(e) && id) changed.push_back(*id);
  }
  // Deferred events form the front of the next queue, ahead of input that arrives later, which
  // keeps the original order.
  queue_ = std::move(deferred);
}

// Answers what Apply would do to a held state, without doing it. The tests must stay in step with
// those in Apply, or Commit would defer the wrong events.
bool InputSystem::WouldChange(const RawEvent& e) const {
  using T = RawEvent::Type;
  switch (e.type) {
    case T::Key: return Index(static_cast<KeyCode>(e.code)) >= 0 && keyHeld_[e.code] != e.down;
    case T::MouseButton: return e.code >= 0 && e.code < kMouseButtonCount && mouseHeld_[e.code] != e.down;
    case T::PadButton:
      for (const auto& p : pads_)
        if (p->id == e.device) return e.code >= 0 && e.code < kGamepadButtonCount && p->held[e.code] != e.down;
      // A press on an unknown pad would add the pad and hold the button; a release would change
      // nothing.
      return e.down;
    case T::NamedButton: return (scriptHeld_.count(e.name) > 0) != e.down;
    case T::FingerDown:
    case T::FingerUp: {
      // A finger lifted this frame is still listed with ended set, so a new touch under the same
      // id counts as a change. Commit then defers it until the old entry is gone; Apply would
      // ignore it now.
      for (const auto& f : fingers_)
        if (f.touch == e.touch && f.finger == e.finger) return e.type == T::FingerDown ? f.ended : !f.ended;
      return e.type == T::FingerDown;
    }
    default: return false;
  }
}

// Applies one event; true when it changed the held state of its control.
bool InputSystem::Apply(const RawEvent& e) {
  using T = RawEvent::Type;
  switch (e.type) {
    case T::Key: {
      if (Index(static_cast<KeyCode>(e.code)) < 0 || keyHeld_[e.code] == e.down) return false;
      keyHeld_[e.code] = e.down;
      (e.down ? keyDown_ : keyUp_)[e.code] = true;
      return true;
    }
    case T::MouseButton: {
      if (e.code < 0 || e.code >= kMouseButtonCount || mouseHeld_[e.code] == e.down) return false;
      mouseHeld_[e.code] = e.down;
      (e.down ? mouseDown_ : mouseUp_)[e.code] = true;
      // A click brings its own position, so it lands correctly even without a motion event before
      // it.
      mousePosition_ = e.position;
      return true;
    }
    case T::MouseMotion:
      mousePosition_ = e.position;
      // Several motions in a frame add up in the delta, while the position takes the last one.
      mouseDelta_ += e.delta;
      return false;
    case T::MouseWheel:
      wheel_ += e.delta;
      return false;
    case T::PadAdded: {
      if (Pad* p = FindPad(e.device)) {
        // For a pad already listed, a second, different handle is closed, since no pad would hold
        // it.
        if (e.handle && SdlControllersReady() && e.handle != p->handle) SDL_GameControllerClose(e.handle);
        return false;
      }
      FindOrAddPad(e.device).handle = e.handle;
      return false;
    }
    case T::PadRemoved: {
      auto it = std::find_if(pads_.begin(), pads_.end(), [&](const auto& p) { return p->id == e.device; });
      if (it == pads_.end()) return false;
      if ((*it)->handle && SdlControllersReady()) SDL_GameControllerClose((*it)->handle);
      // Held buttons and axis values go with the pad, so a button held while unplugging does not
      // stay held.
      pads_.erase(it);
      return false;
    }
    case T::PadAxis: {
      if (e.code < 0 || e.code >= kGamepadAxisCount) return false;
      FindOrAddPad(e.device).axes[e.code] = e.value;  // pads also appear on their first event
      return false;
    }
    case T::PadButton: {
      if (e.code < 0 || e.code >= kGamepadButtonCount) return false;
      Pad& p = FindOrAddPad(e.device);
      if (p.held[e.code] == e.down) return false;
      p.held[e.code] = e.down;
      return true;
    }
    case T::FingerDown:
    case T::FingerMove:
    case T::FingerUp: {
      auto it = std::find_if(fingers_.begin(), fingers_.end(),
                             [&](const Finger& f) { return f.touch == e.touch && f.finger == e.finger; });
      if (e.type == T::FingerDown && it == fingers_.end()) {
        Finger f;
        f.touch = e.touch;
        f.finger = e.finger;
        f.position = f.last = e.position;
        f.began = true;
        // Takes the lowest free id: with 0 and 2 in use the new finger gets 1. A lifted finger
        // keeps its id until the next Commit removes it.
        for (int id = 0;; ++id)
          if (std::none_of(fingers_.begin(), fingers_.end(), [id](const Finger& g) { return g.id == id; })) {
            f.id = id;
            break;
          }
        fingers_.push_back(f);
        return true;
      }
      // Moves and lifts without a known touch are dropped, as is anything for a finger already
      // lifted.
      if (it == fingers_.end() || it->ended) return false;
      it->position = e.position;
      if (e.type == T::FingerUp) {
        it->ended = true;
        return true;
      }
      return false;
    }
    case T::NamedButton: {
      bool held = scriptHeld_.count(e.name) > 0;
      if (held == e.down) return false;
      if (e.down) scriptHeld_.insert(e.name);
      else scriptHeld_.erase(scriptHeld_.find(e.name));
      return true;
    }
    case T::ReleaseAll: {
      // Raises the up flags along with the release, so readers see these keys and buttons go up
      // this frame. Fingers and names held by the script are kept.
      for (int k = 1; k < kKeyCodeCount; ++k)
        if (keyHeld_[k]) keyHeld_[k] = false, keyUp_[k] = true;
      for (int b = 0; b < kMouseButtonCount; ++b)
        if (mouseHeld_[b]) mouseHeld_[b] = false, mouseUp_[b] = true;
      for (auto& p : pads_) {
        p->held.fill(false);
        p->axes.fill(0.0f);
      }
      return false;
    }
  }
  return false;
}

// Edges come from comparing the combined held state with that of the last frame. With two keys
// bound to Jump, pressing the second before letting go of the first gives neither a new down nor
// an up.
void InputSystem::UpdateNamed(float dt) {
  const auto& buttons = map_.buttons();
  for (size_t i = 0; i < buttons.size(); ++i) {
    bool held = scriptHeld_.count(buttons[i].name) > 0;
    for (const auto& c : buttons[i].controls) held = held || ControlHeld(c);
    ButtonState& s = buttons_[i];
    s.down = held && !s.held;
    s.up = !held && s.held;
    s.held = held;
  }
  const auto& axes = map_.axes();
  for (size_t i = 0; i < axes.size(); ++i) {
    const AxisBinding& a = axes[i];
    bool pos = false, neg = false;
    for (const auto& c : a.positive) pos = pos || ControlHeld(c);
    for (const auto& c : a.negative) neg = neg || ControlHeld(c);
    // With both directions held the target is 0, so the axis falls back by gravity as if nothing
    // were pressed.
    float target = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
    float v = axisKeys_[i];
    if (target != 0) {
      // At v = 0.6 with target -1, sensitivity 3 and dt 0.1, snapping gives -0.3 at once; without
      // it v would only come down to 0.3.
      if (a.snap && v * target < 0) v = 0;
      v = math::MoveTowards(v, target, a.sensitivity * dt);
    } else {
      v = math::MoveTowards(v, 0.0f, a.gravity * dt);
    }
    // Only the digital part is stored. If stick or mouse values were mixed in, the next frame
    // would ramp from them and gravity would make them linger.
    axisKeys_[i] = v;
    // The raw value skips the ramp but not the dead zone. Sources are not summed: the strongest
    // wins, so a key at 1 and a stick at 0.4 give 1.
    float value = v, raw = target;
    for (const auto& c : a.analog) {
      float x = AnalogValue(c, a.deadZone);
      value = MaxMagnitude(value, x);
      raw = MaxMagnitude(raw, x);
    }
    // An override competes like any other source and cannot pull an axis down: 0.5 against a held
    // key at 1 leaves 1.
    if (auto it = axisOverride_.find(a.name); it != axisOverride_.end()) {
      value = MaxMagnitude(value, it->second);
      raw = MaxMagnitude(raw, it->second);
    }
    axisValue_[i] = value;
    axisRaw_[i] = raw;
  }
}

// Applies the one-change-a-frame rule of Commit to on-screen buttons, by name, then merges them
// with their desktop feeds. It must follow UpdateNamed to see the held states of this frame.
void InputSystem::CommitVirtual() {
  std::vector<std::string> changed, blocked;
  std::vector<std::pair<std::string, bool>> deferred;
  auto has = [](const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  };
  auto pending = std::move(virtualQueue_);
  virtualQueue_.clear();
  for (auto& [name, down] : pending) {
    if (has(blocked, name)) {
      deferred.emplace_back(std::move(name), down);
      continue;
    }
    // Creates the entry on first use, so on-screen names unknown to the map work too.
    VirtualButton& vb = virtualButtons_[name];
    if (vb.screenHeld == down) continue;
    if (has(changed, name)) {
      // Copied first, because the next line moves name away.
      blocked.push_back(name);
      deferred.emplace_back(std::move(name), down);
      continue;
    }
    vb.screenHeld = down;
    changed.push_back(name);
  }
  virtualQueue_ = std::move(deferred);
  // Axis values are not spread over frames: the last one set before this point wins and stays
  // until another is set.
  for (auto& [name, value] : virtualAxesPending_) virtualAxes_[name] = value;
  virtualAxesPending_.clear();

  for (auto& [name, vb] : virtualButtons_) {
    int b = FindButtonIndex(map_.VirtualFeed(name));
    // Screen and desktop act as one button: letting go of one while the other is held reports no
    // up.
    bool held = vb.screenHeld || (b >= 0 && buttons_[b].held);
    vb.state.down = held && !vb.state.held;
    vb.state.up = !held && vb.state.held;
    vb.state.held = held;
  }
}

// Presents the mouse as one pointer that lives while any mouse button is held, so a second button
// pressed meanwhile starts no new one. mousePointerActive_ still tells of the last frame here,
// which gives one extra frame with Ended after the last release.
void InputSystem::BuildPointers() {
  pointers_.clear();
  touches_.clear();
  bool anyHeld = std::any_of(mouseHeld_.begin(), mouseHeld_.end(), [](bool b) { return b; });
  if (anyHeld || mousePointerActive_) {
    Pointer p;
    p.id = kMousePointer;
    p.position = mousePosition_;
    if (!mousePointerActive_) {
      p.phase = PointerPhase::Began;
    } else {
      p.delta = mousePosition_ - mousePointerLast_;
      p.phase = !anyHeld ? PointerPhase::Ended
              : p.delta != Vec2(0.0f) ? PointerPhase::Moved
                                      : PointerPhase::Stationary;
    }
    mousePointerActive_ = anyHeld;
    pointers_.push_back(p);
  }
  // Updated only after the delta above has used the old position.
  mousePointerLast_ = mousePosition_;
  for (const auto& f : fingers_) {
    Pointer p;
    p.id = f.id;
    p.position = f.position;
    p.delta = f.began ? Vec2(0.0f) : f.position - f.last;
    // Began and Ended cannot meet in one frame, because Commit puts off a lift that follows its
    // own touch.
    p.phase = f.began ? PointerPhase::Began
            : f.ended ? PointerPhase::Ended
            : p.delta != Vec2(0.0f) ? PointerPhase::Moved
                                    : PointerPhase::Stationary;
    touches_.push_back(p);
    pointers_.push_back(p);
  }
}

// ------------------------------------------------------------------ reading

InputSystem::Pad* InputSystem::FindPad(int id) {
  for (auto& p : pads_)
    if (p->id == id) return p.get();
  return nullptr;
}

// Pads are allocated one by one, so a returned reference stays valid when pads_ grows, but not
// once the pad is removed.
InputSystem::Pad& InputSystem::FindOrAddPad(int id) {
  if (Pad* p = FindPad(id)) return *p;
  pads_.push_back(std::make_unique<Pad>());
  pads_.back()->id = id;
  return *pads_.back();
}

bool InputSystem::GetGamepadButton(GamepadButton b) const {
  int i = static_cast<int>(b);
  if (i < 0 || i >= kGamepadButtonCount) return false;
  for (const auto& p : pads_)
    if (p->held[i]) return true;
  return false;
}

float InputSystem::GetGamepadAxis(GamepadAxis a) const {
  int i = static_cast<int>(a);
  if (i < 0 || i >= kGamepadAxisCount) return 0;
  float v = 0;
  for (const auto& p : pads_) v = MaxMagnitude(v, p->axes[i]);
  return v;
}

// Lets analog controls act as buttons in their positive direction; the other direction needs a '-'
// in the name. A pad axis must exceed 0.5 after scaling, so a scale of 0.5 can't get there even at
// a full 1, while any positive mouse movement is enough.
bool InputSystem::ControlHeld(const InputControl& c) const {
  switch (c.kind) {
    case InputControl::Kind::Key: return GetKey(static_cast<KeyCode>(c.code));
    case InputControl::Kind::MouseButton: return GetMouseButton(c.code) && !mouseClaimed_[c.code];
    case InputControl::Kind::GamepadButton: return GetGamepadButton(static_cast<GamepadButton>(c.code));
    case InputControl::Kind::GamepadAxis:
    case InputControl::Kind::MouseAxis: {
      float v = AnalogValue(c, 0);
      return c.kind == InputControl::Kind::GamepadAxis ? v > 0.5f : v > 0;
    }
  }
  return false;
}

// The dead zone applies to pad axes only, and the scale comes after it, so results may exceed 1:
// 0.6 with a zone of 0.2 and a scale of 3 gives 1.5.
float InputSystem::AnalogValue(const InputControl& c, float deadZone) const {
  float v = 0;
  if (c.kind == InputControl::Kind::GamepadAxis) {
    v = GetGamepadAxis(static_cast<GamepadAxis>(c.code));
    if (c.inverted) v = -v;
    v = ApplyDeadZone(v, deadZone);
  } else if (c.kind == InputControl::Kind::MouseAxis) {
    switch (static_cast<MouseAxis>(c.code)) {
      case MouseAxis::X: v = mouseDelta_.x; break;
      // Screen positions grow downwards while MouseAxis::Y points up, hence the sign.
      case MouseAxis::Y: v = -mouseDelta_.y; break;
      case MouseAxis::WheelX: v = wheel_.x; break;
      case MouseAxis::WheelY: v = wheel_.y; break;
    }
    if (c.inverted) v = -v;
  } else {
    return 0;
  }
  return v * c.scale;
}

bool InputSystem::anyKey() const {
  return std::any_of(keyHeld_.begin(), keyHeld_.end(), [](bool b) { return b; }) ||
         std::any_of(mouseHeld_.begin(), mouseHeld_.end(), [](bool b) { return b; });
}

bool InputSystem::anyKeyDown() const {
  return std::any_of(keyDown_.begin(), keyDown_.end(), [](bool b) { return b; }) ||
         std::any_of(mouseDown_.begin(), mouseDown_.end(), [](bool b) { return b; });
}

// The subtraction is valid because FindAxis returns an address inside map_.axes(). The same index
// serves axisKeys_, axisValue_ and axisRaw_.
int InputSystem::FindAxisIndex(std::string_view name) const {
  const AxisBinding* a = map_.FindAxis(name);
  return a ? static_cast<int>(a - map_.axes().data()) : -1;
}

int InputSystem::FindButtonIndex(std::string_view name) const {
  const ButtonBinding* b = map_.FindButton(name);
  return b ? static_cast<int>(b - map_.buttons().data()) : -1;
}

// Logs each kind and name once; a lookup repeated every frame would otherwise flood the log.
void InputSystem::WarnUnknown(std::string_view kind, std::string_view name) const {
  std::string key = std::string(kind) + ":" + std::string(name);
  if (warned_.count(key)) return;
  warned_.insert(key);
  LogError("Input: no " + std::string(kind) + " named '" + std::string(name) + "' in input.json");
}

float InputSystem::GetAxis(std::string_view name) const {
  int i = FindAxisIndex(name);
  if (i < 0) return WarnUnknown("axis", name), 0.0f;
  return axisValue_[i];
}

float InputSystem::GetAxisRaw(std::string_view name) const {
  int i = FindAxisIndex(name);
  if (i < 0) return WarnUnknown("axis", name), 0.0f;
  return axisRaw_[i];
}

bool InputSystem::GetButton(std::string_view name) const {
  int i = FindButtonIndex(name);
  if (i < 0) return WarnUnknown("button", name), false;
  return buttons_[i].held;
}

bool InputSystem::GetButtonDown(std::string_view name) const {
  int i = FindButtonIndex(name);
  if (i < 0) return WarnUnknown("button", name), false;
  return buttons_[i].down;
}

bool InputSystem::GetButtonUp(std::string_view name) const {
  int i = FindButtonIndex(name);
  if (i < 0) return WarnUnknown("button", name), false;
  return buttons_[i].up;
}

// ------------------------------------------------------------------ the on-screen layer

void InputSystem::VirtualButtonDown(std::string_view name) { virtualQueue_.emplace_back(std::string(name), true); }
void InputSystem::VirtualButtonUp(std::string_view name) { virtualQueue_.emplace_back(std::string(name), false); }
void InputSystem::VirtualSetAxis(std::string_view name, float value) {
  virtualAxesPending_[std::string(name)] = value;
}

// Unlike GetButton, an unknown name is simply not held and is not logged.
bool InputSystem::VirtualGetButton(std::string_view name) const {
  auto it = virtualButtons_.find(name);
  return it != virtualButtons_.end() && it->second.state.held;
}

bool InputSystem::VirtualGetButtonDown(std::string_view name) const {
  auto it = virtualButtons_.find(name);
  return it != virtualButtons_.end() && it->second.state.down;
}

bool InputSystem::VirtualGetButtonUp(std::string_view name) const {
  auto it = virtualButtons_.find(name);
  return it != virtualButtons_.end() && it->second.state.up;
}

// The raw flag affects only the desktop part. With 0.5 on screen and -1 on the desktop the result
// is -1; a feed that names no axis adds 0.
float InputSystem::VirtualGetAxis(std::string_view name, bool raw) const {
  float screen = 0;
  if (auto it = virtualAxes_.find(name); it != virtualAxes_.end()) screen = it->second;
  int i = FindAxisIndex(map_.VirtualFeed(name));
  float desktop = i < 0 ? 0.0f : (raw ? axisRaw_[i] : axisValue_[i]);
  return MaxMagnitude(screen, desktop);
}

}  // namespace engine

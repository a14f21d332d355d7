/*
 * Turns queued device events into input state that holds still for a frame. Commit is the one step
 * that moves time on: it clears the previous frame's presses, releases and deltas, applies the
 * queue in order, settles who owns each mouse press and builds the pointer lists. An event that
 * would undo a change made in the same Commit goes back into the queue, so a quick tap is seen as
 * held for at least one frame. The getters only read what the last Commit left.
 */
#include "engine/input/device_state.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>

namespace engine {
namespace {

// Identifies one control whose held state a queued event changes, so that a press and a
// release of the same control within one frame are spread over two frames.
using ControlId = std::tuple<int, int64_t, int64_t>;

// The first number is the kind of control, and Commit relies on its order: 0 to 2 are the kinds
// that ReleaseAll lets go of. Finger moves share the id of their finger, so a move behind a
// postponed release waits as well. Events without a held state have no id.
std::optional<ControlId> ControlOf(const DeviceEvent& e) {
  using T = DeviceEvent::Type;
  switch (e.type) {
    case T::Key: return ControlId{0, 0, e.code};
    case T::MouseButton: return ControlId{1, 0, e.code};
    case T::PadButton: return ControlId{2, e.device, e.code};
    case T::FingerDown:
    case T::FingerMove:
    case T::FingerUp: return ControlId{3, e.touch, e.finger};
    // Two names with the same hash would share an id, which can only postpone an event, not mix up
    // the buttons, as Apply goes by the name.
    case T::NamedButton: return ControlId{4, static_cast<int64_t>(std::hash<std::string>{}(e.name)), 0};
    default: return std::nullopt;
  }
}

// Keeps the sign, and `a` on a tie: -0.8 and 0.3 give -0.8.
float MaxMagnitude(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

bool SdlControllersReady() { return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0; }

}  // namespace

DeviceState::DeviceState() = default;

// Open handles sit in two places, on pads and in PadAdded events not yet applied. Without SDL's
// controller subsystem nothing is closed, as the handles are not valid once it has shut down.
DeviceState::~DeviceState() {
  if (!SdlControllersReady()) return;
  for (auto& pad : pads_)
    if (pad->handle) SDL_GameControllerClose(pad->handle);
  for (auto& e : queue_)
    if (e.handle) SDL_GameControllerClose(e.handle);
}

void DeviceState::Commit() {
  keyDown_.fill(false);
  keyUp_.fill(false);
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  for (auto& p : pads_) p->down.fill(false);
  mouseDelta_ = Vec2(0.0f);
  wheel_ = Vec2(0.0f);
  // A finger that ended stays for the rest of that frame, so that its Ended phase can be read, and
  // goes here at the next Commit.
  std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
  for (auto& f : fingers_) {
    f.last = f.position;
    f.began = false;
  }

  std::vector<ControlId> changed;
  std::vector<ControlId> blocked;
  std::vector<DeviceEvent> deferred;
  bool blockAll = false;
  auto has = [](const std::vector<ControlId>& v, const ControlId& id) {
    return std::find(v.begin(), v.end(), id) != v.end();
  };
  std::vector<DeviceEvent> pending = std::move(queue_);
  queue_.clear();
  // For press, release, press of one key in a single frame, the first press is applied and the
  // other two wait. The next Commit applies the release and the one after it the second press, so
  // each step is visible for a frame.
  for (auto& e : pending) {
    auto id = ControlOf(e);
    if (blockAll || (id && has(blocked, *id))) {
      deferred.push_back(std::move(e));
      continue;
    }
    if (id && has(changed, *id) && WouldChange(e)) {
      // Would undo a change made this frame: keep it, and everything after it on the same
      // control, for the next frame.
      blocked.push_back(*id);
      deferred.push_back(std::move(e));
      continue;
    }
    if (e.type == DeviceEvent::Type::ReleaseAll) {
      bool conflict = false;
      // ReleaseAll would undo a key, mouse or pad button change made in this Commit, so it waits a
      // frame. Everything behind it waits too, or a later press would be applied first and then be
      // released by it. Fingers and named buttons do not count, since ReleaseAll leaves them
      // alone.
      for (const auto& c : changed) conflict |= std::get<0>(c) <= 2;
      if (conflict) {
        blockAll = true;
        deferred.push_back(std::move(e));
        continue;
      }
    }
    if (Apply(e) && id) changed.push_back(*id);
    // Called after the event took effect, also for events that changed nothing. A postponed event
    // is reported in the frame that applies it.
    if (listener_) listener_(e);
  }
  queue_ = std::move(deferred);

  // Ownership of a press is decided in the frame it goes down and kept until the button is up, so
  // a drag that leaves the claiming area stays claimed. The test sees the mouse position after all
  // of this frame's events.
  for (int b = 0; b < kMouseButtonCount; ++b) {
    if (!mouseHeld_[b]) {
      mouseClaimed_[b] = false;
    } else if (mouseDown_[b]) {
      mouseClaimed_[b] = mouseClaimTest_ && mouseClaimTest_(mousePosition_);
      // The click that captures the cursor only captures it: it fires nothing.
      if (!mouseClaimed_[b] && !cursorLocked_ && clickCaptureTest_ && clickCaptureTest_()) {
        cursorLocked_ = true;
        mouseClaimed_[b] = true;
      }
    }
  }
  BuildPointers();
}

// Predicts, without changing anything, whether Apply would return true. The two must stay in step,
// or Commit would postpone the wrong events.
bool DeviceState::WouldChange(const DeviceEvent& e) const {
  using T = DeviceEvent::Type;
  switch (e.type) {
    case T::Key: return Index(static_cast<KeyCode>(e.code)) >= 0 && keyHeld_[e.code] != e.down;
    case T::MouseButton: return e.code >= 0 && e.code < kMouseButtonCount && mouseHeld_[e.code] != e.down;
    case T::PadButton:
      for (const auto& p : pads_)
        if (p->id == e.device) return e.code >= 0 && e.code < kGamepadButtonCount && p->held[e.code] != e.down;
      // A pad not yet known holds nothing, so only a press would change it.
      return e.down;
    case T::NamedButton: return NameHeld(e.name) != e.down;
    case T::FingerDown:
    case T::FingerUp: {
      for (const auto& f : fingers_)
        if (f.touch == e.touch && f.finger == e.finger) return e.type == T::FingerDown ? f.ended : !f.ended;
      return e.type == T::FingerDown;
    }
    default: return false;
  }
}

// Pads count as Desktop, and only a finger going down selects Touch. Releases are left out, so
// letting go of a key does not switch back.
void DeviceState::NoteUse(const DeviceEvent& e) {
  using T = DeviceEvent::Type;
  constexpr float kPadAxisUse = 0.5f;   // a stick pushed well past any drift
  constexpr float kMouseMoveUse = 2.0f;  // pixels: a hand on the mouse, not a twitch of the pointer
  switch (e.type) {
    case T::Key:
    case T::MouseButton:
    case T::PadButton:
    case T::NamedButton:
      if (e.down) lastUsed_ = UsedInput::Desktop;
      break;
    case T::MouseWheel:
      if (e.delta != Vec2(0.0f)) lastUsed_ = UsedInput::Desktop;
      break;
    case T::MouseMotion:
      // The distance is |x| + |y| and must exceed 2: a move of (1, 1) does not count, (2, 1) does.
      if (std::abs(e.delta.x) + std::abs(e.delta.y) > kMouseMoveUse) lastUsed_ = UsedInput::Desktop;
      break;
    case T::PadAxis:
      if (std::abs(e.value) > kPadAxisUse) lastUsed_ = UsedInput::Desktop;
      break;
    case T::FingerDown: lastUsed_ = UsedInput::Touch; break;
    default: break;
  }
}

// Applies one event; true when it changed the held state of its control.
bool DeviceState::Apply(const DeviceEvent& e) {
  using T = DeviceEvent::Type;
  // Comes before the checks below, so a press counts as use even when the control was already
  // held.
  NoteUse(e);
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
      mousePosition_ = e.position;
      return true;
    }
    case T::MouseMotion:
      mousePosition_ = e.position;
      // Motions within a frame add up while the position keeps the last one: (3, 0) and (2, 1)
      // give a delta of (5, 1).
      mouseDelta_ += e.delta;
      return false;
    case T::MouseWheel:
      wheel_ += e.delta;
      return false;
    case T::PadAdded: {
      if (Pad* p = FindPad(e.device)) {
        if (e.handle && SdlControllersReady() && e.handle != p->handle) SDL_GameControllerClose(e.handle);
        return false;
      }
      // From here the pad owns the handle, until PadRemoved or the destructor closes it.
      FindOrAddPad(e.device).handle = e.handle;
      return false;
    }
    case T::PadRemoved: {
      auto it = std::find_if(pads_.begin(), pads_.end(), [&](const auto& p) { return p->id == e.device; });
      if (it == pads_.end()) return false;
      if ((*it)->handle && SdlControllersReady()) SDL_GameControllerClose((*it)->handle);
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
      if (e.down) p.down[e.code] = true;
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
        // Takes the lowest free id: with 0 and 2 in use the new finger gets 1. Ended fingers still
        // in the list keep theirs, so an id is not reused while its Ended phase is being shown.
        for (int id = 0;; ++id)
          if (std::none_of(fingers_.begin(), fingers_.end(), [id](const Finger& g) { return g.id == id; })) {
            f.id = id;
            break;
          }
        fingers_.push_back(f);
        return true;
      }
      // Moves and releases of unknown or ended fingers are dropped. A second FingerDown for a live
      // finger only updates its position.
      if (it == fingers_.end() || it->ended) return false;
      it->position = e.position;
      if (e.type == T::FingerUp) {
        it->ended = true;
        return true;
      }
      return false;
    }
    case T::NamedButton: {
      bool held = NameHeld(e.name);
      if (held == e.down) return false;
      if (e.down) namedHeld_.insert(e.name);
      else namedHeld_.erase(namedHeld_.find(e.name));
      return true;
    }
    case T::ReleaseAll: {
      // Keys and mouse buttons get a release edge, while pads are just cleared, as they record
      // presses only. The false result does no harm: ReleaseAll has no control id to mark as
      // changed.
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

// The mouse is a pointer only while a button is held, plus one frame to report Ended.
// mousePointerActive_ still holds the previous frame's answer when the phase is chosen and is
// updated afterwards. Fingers go into both lists, the mouse into pointers_ alone, ahead of them.
void DeviceState::BuildPointers() {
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
  // Recorded in frames without a pointer too, so the first delta of a drag is measured from the
  // press.
  mousePointerLast_ = mousePosition_;
  for (const auto& f : fingers_) {
    Pointer p;
    p.id = f.id;
    p.position = f.position;
    p.delta = f.began ? Vec2(0.0f) : f.position - f.last;
    p.phase = f.began ? PointerPhase::Began
            : f.ended ? PointerPhase::Ended
            : p.delta != Vec2(0.0f) ? PointerPhase::Moved
                                    : PointerPhase::Stationary;
    touches_.push_back(p);
    pointers_.push_back(p);
  }
}

DeviceState::Pad* DeviceState::FindPad(int id) {
  for (auto& p : pads_)
    if (p->id == id) return p.get();
  return nullptr;
}

// Pads are allocated one by one, so references to them stay valid when the list grows.
DeviceState::Pad& DeviceState::FindOrAddPad(int id) {
  if (Pad* p = FindPad(id)) return *p;
  pads_.push_back(std::make_unique<Pad>());
  pads_.back()->id = id;
  return *pads_.back();
}

bool DeviceState::GetGamepadButton(GamepadButton b) const {
  int i = static_cast<int>(b);
  if (i < 0 || i >= kGamepadButtonCount) return false;
  for (const auto& p : pads_)
    if (p->held[i]) return true;
  return false;
}

bool DeviceState::GetGamepadButtonDown(GamepadButton b) const {
  int i = static_cast<int>(b);
  if (i < 0 || i >= kGamepadButtonCount) return false;
  for (const auto& p : pads_)
    if (p->down[i]) return true;
  return false;
}

// With several pads the strongest deflection wins: 0.2 and -0.9 give -0.9. No pads, or an axis out
// of range, give 0.
float DeviceState::GetGamepadAxis(GamepadAxis a) const {
  int i = static_cast<int>(a);
  if (i < 0 || i >= kGamepadAxisCount) return 0;
  float v = 0;
  for (const auto& p : pads_) v = MaxMagnitude(v, p->axes[i]);
  return v;
}

// Covers keyboard and mouse buttons; pads, fingers and named buttons do not count, here or in
// anyKeyDown.
bool DeviceState::anyKey() const {
  return std::any_of(keyHeld_.begin(), keyHeld_.end(), [](bool b) { return b; }) ||
         std::any_of(mouseHeld_.begin(), mouseHeld_.end(), [](bool b) { return b; });
}

bool DeviceState::anyKeyDown() const {
  return std::any_of(keyDown_.begin(), keyDown_.end(), [](bool b) { return b; }) ||
         std::any_of(mouseDown_.begin(), mouseDown_.end(), [](bool b) { return b; });
}

}  // namespace engine

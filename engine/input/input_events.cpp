// Everything that feeds the input system: SDL events from the window layer, the queue
// functions for tools and tests, and input scripts.
#include <SDL.h>

#include <algorithm>

#include "engine/data/content.h"
#include "engine/input/input_system.h"
#include "engine/input/input_system_internal.h"

namespace engine {
namespace {

// Fingers are identified by device and finger number together, so a queued finger 0 stays distinct
// from finger 0 of a device with another id.
constexpr int kQueuedTouchDevice = -1;  // our touch device for fingers fed through QueueFinger

// SDL numbers the middle button before the right one, so the values are mapped one by one instead
// of shifted. HandleEvent drops a button that gives -1.
int MouseButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
  }
}

// Sint16 reaches -32768, and -32768 / 32767 is just below -1, hence the clamp.
float AxisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

// Turns one SDL event into a RawEvent and queues it. A case that breaks reaches the Queue call at
// the end; a case that returns queues nothing. Queries do not see the event until the queue has
// been processed.
void InputSystem::HandleEvent(const SDL_Event& ev) {
  using T = RawEvent::Type;
  RawEvent e;
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The system repeats a held key, and those repeats would look like new presses.
      if (ev.key.repeat) return;
      KeyCode k = KeyCodeFromScancode(ev.key.keysym.scancode);
      if (k == KeyCode::None) return;
      e.type = T::Key;
      e.code = static_cast<int>(k);
      e.down = ev.type == SDL_KEYDOWN;
      break;
    }
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return;  // fingers come as finger events
      e.type = T::MouseMotion;
      e.position = Vec2(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
      e.delta = Vec2(static_cast<float>(ev.motion.xrel), static_cast<float>(ev.motion.yrel));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also imitates a mouse from touches; taking both would count one tap twice.
      if (ev.button.which == SDL_TOUCH_MOUSEID) return;
      int b = MouseButtonIndex(ev.button.button);
      if (b < 0) return;
      e.type = T::MouseButton;
      e.code = b;
      e.down = ev.type == SDL_MOUSEBUTTONDOWN;
      e.position = Vec2(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
      e.type = T::MouseWheel;
#if SDL_VERSION_ATLEAST(2, 0, 18)
      // The precise fields keep fractions of a notch from smooth wheels and touchpads.
      e.delta = Vec2(ev.wheel.preciseX, ev.wheel.preciseY);
#else
      e.delta = Vec2(static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y));
#endif
      // With flipped scrolling SDL reports the opposite sign; negating it keeps y positive away
      // from the player.
      if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) e.delta = -e.delta;
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // `which` is a device index here; the pad is known by its instance id afterwards.
      // Without SDL's controller subsystem (tests) the index stands for the id.
      e.type = T::PadAdded;
      e.device = ev.cdevice.which;
      if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        SDL_GameController* gc = SDL_GameControllerOpen(ev.cdevice.which);
        if (!gc) return;
        e.handle = gc;
        e.device = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
      }
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      e.type = T::PadRemoved;
      // On removal SDL gives the instance id, the same id stored when the pad was added.
      e.device = ev.cdevice.which;
      break;
    case SDL_CONTROLLERAXISMOTION:
      // SDL may report controls beyond our enums. Those within range keep their SDL number as the
      // code, so both enums must stay in SDL's order.
      if (ev.caxis.axis >= kGamepadAxisCount) return;
      e.type = T::PadAxis;
      e.device = ev.caxis.which;
      e.code = ev.caxis.axis;
      e.value = AxisValue(ev.caxis.value);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (ev.cbutton.button >= kGamepadButtonCount) return;
      e.type = T::PadButton;
      e.device = ev.cbutton.which;
      e.code = ev.cbutton.button;
      e.down = ev.type == SDL_CONTROLLERBUTTONDOWN;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse comes as mouse events
      e.type = ev.type == SDL_FINGERDOWN ? T::FingerDown : ev.type == SDL_FINGERUP ? T::FingerUp : T::FingerMove;
      e.touch = ev.tfinger.touchId;
      e.finger = ev.tfinger.fingerId;
      // SDL gives finger positions as 0..1 of the window. At a width of 1280, x 0.5 becomes pixel
      // 640.
      e.position = Vec2(ev.tfinger.x * screenSize_.x, ev.tfinger.y * screenSize_.y);
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        SetCursorLocked(false);  // a window that loses the focus gives the cursor back at once
        e.type = T::ReleaseAll;  // keys let go of while away would otherwise stay held
        break;
      }
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SetScreenSize(ev.window.data1, ev.window.data2);
      return;
    default:
      return;
  }
  Queue(std::move(e));
}

void InputSystem::SetScreenSize(int width, int height) {
  // A zero or negative size is ignored and the last valid one stays, so finger positions do not
  // all collapse to 0.
  if (width > 0 && height > 0) screenSize_ = Vec2(static_cast<float>(width), static_cast<float>(height));
}

void InputSystem::QueueKey(KeyCode key, bool down) {
  RawEvent e;
  e.type = RawEvent::Type::Key;
  e.code = static_cast<int>(key);
  e.down = down;
  Queue(std::move(e));
}

void InputSystem::QueueMouseButton(int button, bool down) {
  RawEvent e;
  e.type = RawEvent::Type::MouseButton;
  e.code = button;
  e.down = down;
  // Starts from the committed position, which lags behind motion still in the queue. After
  // QueueMouseMotion to (200, 50), a click queued in the same frame lands at (200, 50).
  e.position = mousePosition_;
  for (const auto& q : queue_)  // the position of the latest queued motion
    if (q.type == RawEvent::Type::MouseMotion) e.position = q.position;
  Queue(std::move(e));
}

void InputSystem::QueueMouseMotion(Vec2 position, Vec2 delta) {
  RawEvent e;
  e.type = RawEvent::Type::MouseMotion;
  e.position = position;
  e.delta = delta;
  Queue(std::move(e));
}

void InputSystem::QueueWheel(Vec2 notches) {
  RawEvent e;
  e.type = RawEvent::Type::MouseWheel;
  e.delta = notches;
  Queue(std::move(e));
}

void InputSystem::QueueButton(std::string_view name, bool down) {
  RawEvent e;
  e.type = RawEvent::Type::NamedButton;
  // Copies the name, because the caller's string may be gone when the queue is processed.
  e.name = std::string(name);
  e.down = down;
  Queue(std::move(e));
}

// Began puts the finger down, Ended and Canceled both lift it, and any other phase counts as a
// move. The position is in pixels and is not scaled, unlike that of SDL fingers.
void InputSystem::QueueFinger(int finger, PointerPhase phase, Vec2 position) {
  RawEvent e;
  e.type = phase == PointerPhase::Began ? RawEvent::Type::FingerDown
         : phase == PointerPhase::Ended || phase == PointerPhase::Canceled ? RawEvent::Type::FingerUp
                                                                           : RawEvent::Type::FingerMove;
  e.touch = kQueuedTouchDevice;
  e.finger = finger;
  e.position = position;
  Queue(std::move(e));
}

void InputSystem::SetAxisOverride(std::string_view name, float value) {
  // Zero means no override, so the entry is erased. StopScript relies on this to give axes back.
  if (value == 0) {
    if (auto it = axisOverride_.find(name); it != axisOverride_.end()) axisOverride_.erase(it);
  } else {
    axisOverride_[std::string(name)] = value;
  }
}

// ------------------------------------------------------------------ scripts

void InputSystem::PlayScript(const InputScript& script) {
  // Checks every name before anything changes, so a script with an unknown name throws and leaves
  // a running script untouched.
  for (const auto& e : script.events()) {
    if (e.onScreen) continue;  // the on-screen layer takes any name
    bool axis = e.action == ScriptEvent::Action::Axis;
    bool button = e.action == ScriptEvent::Action::Press || e.action == ScriptEvent::Action::Hold ||
                  e.action == ScriptEvent::Action::Release;
    if (axis && !map_.FindAxis(e.name))
      throw DataError(script.fileName() + ":" + std::to_string(e.line) + ": no axis named '" + e.name +
                      "' in input.json");
    if (button && !map_.FindButton(e.name))
      throw DataError(script.fileName() + ":" + std::to_string(e.line) + ": no button named '" + e.name +
                      "' in input.json");
  }
  // Releases what the previous script holds before the new one takes its place.
  StopScript();
  auto pb = std::make_unique<Playback>();
  // The playback owns a copy of the script, and the index lists below refer to the events of that
  // copy.
  pb->script = script;
  // Script frames and times count from here: an event at frame 10, started at frame 100, is due at
  // frame 110. Unscaled time keeps scripts independent of the game's time scale.
  pb->startFrame = world_.time().frameCount;
  pb->startTime = world_.time().unscaledTime;
  const auto& events = pb->script.events();
  for (size_t i = 0; i < events.size(); ++i)
    (events[i].trigger == ScriptEvent::Trigger::Frame ? pb->byFrame : pb->byTime).push_back(i);
  // Stable sorting keeps lines with the same frame or time in file order.
  std::stable_sort(pb->byFrame.begin(), pb->byFrame.end(),
                   [&](size_t a, size_t b) { return events[a].frame < events[b].frame; });
  std::stable_sort(pb->byTime.begin(), pb->byTime.end(),
                   [&](size_t a, size_t b) { return events[a].time < events[b].time; });
  playbackState_ = std::move(pb);
}

// Lets go of the one-frame presses a script made.
void InputSystem::ReleasePresses(const std::vector<ScriptEvent>& presses) {
  for (const auto& e : presses) {
    if (e.action == ScriptEvent::Action::KeyPress) QueueKey(e.key, false);
    else if (e.onScreen) VirtualButtonUp(e.name);
    else QueueButton(e.name, false);
  }
}

// Where a finger of this touch device is now; `otherwise` for a finger not down.
Vec2 InputSystem::FingerPosition(int64_t touch, int64_t finger, Vec2 otherwise) const {
  for (const auto& f : fingers_)
    if (f.touch == touch && f.finger == finger) otherwise = f.position;
  return otherwise;
}

// Queues the releases directly instead of going through Fire, so the sets stay unchanged while
// they are being walked.
void InputSystem::StopScript() {
  Playback* pb = playbackState_.get();
  if (!pb) return;
  // Let go of everything the script still holds, so nothing stays stuck.
  ReleasePresses(pb->releaseNext);
  for (KeyCode k : pb->heldKeys) QueueKey(k, false);
  for (const auto& name : pb->heldButtons) QueueButton(name, false);
  for (const auto& name : pb->heldOnScreen) VirtualButtonUp(name);
  for (const auto& name : pb->axes) SetAxisOverride(name, 0);
  for (const auto& name : pb->axesOnScreen) VirtualSetAxis(name, 0);
  for (int finger : pb->fingers) {
    RawEvent r;
    r.type = RawEvent::Type::FingerUp;
    r.touch = kScriptTouchDevice;
    r.finger = finger;
    r.position = FingerPosition(r.touch, r.finger, r.position);
    Queue(std::move(r));
  }
  // Must come last, since pb points into the playback that this destroys.
  playbackState_.reset();
}

void InputSystem::RunScript() {
  Playback* pb = playbackState_.get();
  if (!pb) return;
  // Presses of the last frame let go first, so that a press lasts exactly one frame.
  std::vector<ScriptEvent> releases = std::move(pb->releaseNext);
  // A moved-from vector has no guaranteed content, and Fire is about to add this frame's presses
  // to it.
  pb->releaseNext.clear();
  ReleasePresses(releases);

  const long frame = world_.time().frameCount - pb->startFrame;
  const double time = world_.time().unscaledTime - pb->startTime;
  // An event at 0.1 s still fires when the summed time reads 0.099999, instead of slipping to the
  // next frame.
  constexpr double kTimeSlack = 1e-5;  // frame times summed in floating point
  const auto& events = pb->script.events();
  std::vector<size_t> due;
  // The cursor advances past every event that is due, so a skipped frame or a long one catches up
  // in a single call and no event fires twice.
  while (pb->nextFrame < pb->byFrame.size() && events[pb->byFrame[pb->nextFrame]].frame <= frame)
    due.push_back(pb->byFrame[pb->nextFrame++]);
  while (pb->nextTime < pb->byTime.size() && events[pb->byTime[pb->nextTime]].time <= time + kTimeSlack)
    due.push_back(pb->byTime[pb->nextTime++]);
  // The indices are positions in the file, so sorting them merges the frame and time lists in the
  // order written.
  std::sort(due.begin(), due.end());  // file order among the lines due together
  for (size_t i : due) Fire(events[i]);

  // Waits for releaseNext as well: a press fired by the last line still needs the next call to let
  // it go.
  if (pb->nextFrame == pb->byFrame.size() && pb->nextTime == pb->byTime.size() && pb->releaseNext.empty())
    playbackState_.reset();
}

// The first switch records what the script holds so that StopScript can undo it; the second
// carries the action out. Needs an active playback. A new action that leaves something held has to
// appear in both.
void InputSystem::Fire(const ScriptEvent& e) {
  using A = ScriptEvent::Action;
  Playback& pb = *playbackState_;
  switch (e.action) {
    case A::Axis: (e.onScreen ? pb.axesOnScreen : pb.axes).insert(e.name); break;
    case A::Hold: (e.onScreen ? pb.heldOnScreen : pb.heldButtons).insert(e.name); break;
    case A::Release: (e.onScreen ? pb.heldOnScreen : pb.heldButtons).erase(e.name); break;
    case A::KeyDown: pb.heldKeys.insert(e.key); break;
    case A::KeyUp: pb.heldKeys.erase(e.key); break;
    case A::TouchDown: pb.fingers.insert(e.finger); break;
    case A::TouchUp: pb.fingers.erase(e.finger); break;
    default: break;
  }
  switch (e.action) {
    case A::Axis:
      if (e.onScreen) VirtualSetAxis(e.name, e.value);
      else SetAxisOverride(e.name, e.value);
      break;
    case A::Press:
    case A::Hold:
      if (e.onScreen) VirtualButtonDown(e.name);
      else QueueButton(e.name, true);
      // Stored for the next RunScript: a press fired in frame 5 is released at the start of the
      // call in frame 6. It stays out of the held sets because releaseNext already covers it.
      if (e.action == A::Press) pb.releaseNext.push_back(e);
      break;
    case A::Release:
      if (e.onScreen) VirtualButtonUp(e.name);
      else QueueButton(e.name, false);
      break;
    case A::KeyDown: QueueKey(e.key, true); break;
    case A::KeyUp: QueueKey(e.key, false); break;
    case A::KeyPress:
      QueueKey(e.key, true);
      pb.releaseNext.push_back(e);
      break;
    case A::TouchDown:
    case A::TouchMove:
    case A::TouchUp: {
      RawEvent r;
      r.type = e.action == A::TouchDown ? RawEvent::Type::FingerDown
             : e.action == A::TouchUp   ? RawEvent::Type::FingerUp
                                        : RawEvent::Type::FingerMove;
      r.touch = kScriptTouchDevice;
      r.finger = e.finger;
      r.position = e.position;
      if (e.action == A::TouchUp) {  // stays where it was
        // The lift uses the finger's last known position instead of the one in the event, so
        // letting go does not add a jump.
        r.position = FingerPosition(r.touch, r.finger, r.position);
        // Queued moves are newer than fingers_. With the finger at (100, 100) and a move to (150,
        // 100) waiting in the queue, the lift happens at (150, 100). The last match wins.
        for (const auto& q : queue_)
          if (q.touch == r.touch && q.finger == r.finger && q.type != RawEvent::Type::FingerUp) r.position = q.position;
      }
      Queue(std::move(r));
      break;
    }
  }
}

}  // namespace engine

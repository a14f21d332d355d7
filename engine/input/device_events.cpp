// What feeds the devices: SDL events from the window layer and the queue functions of tools,
// tests and scripts.
#include <SDL.h>

#include <algorithm>

#include "engine/input/device_state.h"

namespace engine {
namespace {

// SDL numbers the middle button before the right one; here right is 1 and middle is 2. The -1 for
// other buttons makes the caller drop the event.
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

// The negative side of Sint16 reaches one further than the positive: -32768 / 32767 is just below
// -1, hence the clamp.
float AxisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

// Translates an SDL event into a DeviceEvent and queues it. Held keys, buttons and fingers do not
// change here but in the next Commit; cursor lock and screen size are the exceptions and change at
// once.
void DeviceState::HandleEvent(const SDL_Event& ev) {
  using T = DeviceEvent::Type;
  DeviceEvent e;
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat sends further key-downs for a key that is already held; they are no new
      // presses.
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
      if (ev.button.which == SDL_TOUCH_MOUSEID) return;
      int b = MouseButtonIndex(ev.button.button);
      if (b < 0) return;
      e.type = T::MouseButton;
      e.code = b;
      e.down = ev.type == SDL_MOUSEBUTTONDOWN;
      // The press carries its own position, which Apply copies to the mouse position, so a click
      // lands where it happened even without a motion event before it.
      e.position = Vec2(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
      e.type = T::MouseWheel;
#if SDL_VERSION_ATLEAST(2, 0, 18)
      e.delta = Vec2(ev.wheel.preciseX, ev.wheel.preciseY);
#else
      e.delta = Vec2(static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y));
#endif
      // SDL reports both axes with the opposite sign when the system scrolls in the flipped
      // direction; negating gives one sign convention.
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
        // The opened handle travels in the event. Apply hands it to a new pad, and the destructor
        // closes those still waiting in the queue.
        e.handle = gc;
        e.device = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
      }
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      e.type = T::PadRemoved;
      e.device = ev.cdevice.which;
      break;
    case SDL_CONTROLLERAXISMOTION:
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
      // SDL gives finger coordinates as fractions of the window, so they are scaled to the units
      // of the mouse: x 0.5 on a 1920 wide screen becomes 960.
      e.position = Vec2(ev.tfinger.x * screenSize_.x, ev.tfinger.y * screenSize_.y);
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        SetCursorLocked(false);  // a window that loses the focus gives the cursor back at once
        e.type = T::ReleaseAll;  // keys let go of while away would otherwise stay held
        break;
      }
      // Takes effect immediately and queues nothing, so finger events handled after it already
      // scale with the new size.
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SetScreenSize(ev.window.data1, ev.window.data2);
      return;
    default:
      return;
  }
  Queue(std::move(e));
}

// Sizes that are zero or negative in either direction are ignored and the last good size stays,
// otherwise finger positions would collapse to 0.
void DeviceState::SetScreenSize(int width, int height) {
  if (width > 0 && height > 0) screenSize_ = Vec2(static_cast<float>(width), static_cast<float>(height));
}

void DeviceState::QueueKey(KeyCode key, bool down) {
  DeviceEvent e;
  e.type = DeviceEvent::Type::Key;
  e.code = static_cast<int>(key);
  e.down = down;
  Queue(std::move(e));
}

// Apply moves the mouse to the position a button event carries, so this must not be out of date.
// With the mouse at (0, 0) and a motion to (100, 50) still queued, the press gets (100, 50); the
// loop runs to the end so that the last motion wins.
void DeviceState::QueueMouseButton(int button, bool down) {
  DeviceEvent e;
  e.type = DeviceEvent::Type::MouseButton;
  e.code = button;
  e.down = down;
  e.position = mousePosition_;
  for (const auto& q : queue_)  // the position of the latest queued motion
    if (q.type == DeviceEvent::Type::MouseMotion) e.position = q.position;
  Queue(std::move(e));
}

// Position and delta are independent: Commit sets the one and sums the other, and neither is
// derived from the other.
void DeviceState::QueueMouseMotion(Vec2 position, Vec2 delta) {
  DeviceEvent e;
  e.type = DeviceEvent::Type::MouseMotion;
  e.position = position;
  e.delta = delta;
  Queue(std::move(e));
}

void DeviceState::QueueWheel(Vec2 notches) {
  DeviceEvent e;
  e.type = DeviceEvent::Type::MouseWheel;
  e.delta = notches;
  Queue(std::move(e));
}

void DeviceState::QueueButton(std::string_view name, bool down) {
  DeviceEvent e;
  e.type = DeviceEvent::Type::NamedButton;
  e.name = std::string(name);
  e.down = down;
  Queue(std::move(e));
}

// Canceled ends the finger just as Ended does, and any phase other than these and Began counts as
// a move. The touch device is the same for all fingers queued here, so `finger` alone tells them
// apart.
void DeviceState::QueueFinger(int finger, PointerPhase phase, Vec2 position) {
  DeviceEvent e;
  e.type = phase == PointerPhase::Began ? DeviceEvent::Type::FingerDown
         : phase == PointerPhase::Ended || phase == PointerPhase::Canceled ? DeviceEvent::Type::FingerUp
                                                                           : DeviceEvent::Type::FingerMove;
  e.touch = kQueuedTouchDevice;
  e.finger = finger;
  e.position = position;
  Queue(std::move(e));
}

// Later sources replace earlier ones: first `otherwise`, then the position already applied, then,
// if `queued` is set, the newest waiting event. Waiting FingerUp events are passed over, so their
// position is not used.
Vec2 DeviceState::FingerPosition(int64_t touch, int64_t finger, Vec2 otherwise, bool queued) const {
  for (const auto& f : fingers_)
    if (f.touch == touch && f.finger == finger) otherwise = f.position;
  if (queued)
    for (const auto& q : queue_)
      if (q.touch == touch && q.finger == finger && q.type != DeviceEvent::Type::FingerUp) otherwise = q.position;
  return otherwise;
}

}  // namespace engine

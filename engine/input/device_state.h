#pragma once
// The devices as the game sees them in one frame: keyboard, mouse, game pads, fingers and the
// buttons that scripts and tools hold by name. Events are queued as they come and committed
// once per frame, so every reader sees the same state for the whole frame and a press or a
// release shows as an edge in exactly one frame; a press and a release of one control within
// a frame are spread over two frames.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/gamepad.h"
#include "engine/input/key_code.h"
#include "engine/input/pointer.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

inline constexpr int kMouseButtonCount = 5;  // 0 left, 1 right, 2 middle, 3 back, 4 forward

// One queued device event.
struct DeviceEvent {
  enum class Type {
    Key, MouseButton, MouseMotion, MouseWheel, PadAdded, PadRemoved, PadAxis, PadButton,
    FingerDown, FingerMove, FingerUp, NamedButton, ReleaseAll
  };
  Type type = Type::Key;
  int code = 0;              // key, mouse button, pad button or axis
  int device = 0;            // pad instance id
  int64_t touch = 0;         // SDL touch device of a finger
  int64_t finger = 0;        // SDL finger id
  bool down = false;
  float value = 0;           // pad axis value
  Vec2 position{0.0f};       // pixels
  Vec2 delta{0.0f};          // pixels or wheel notches
  std::string name;          // named button
  _SDL_GameController* handle = nullptr;  // opened controller, owned once the pad exists
};

// Touch devices of our own, kept apart from SDL's ids.
inline constexpr int64_t kQueuedTouchDevice = -1;        // fingers fed through QueueFinger
inline constexpr int64_t kScriptTouchDevice = -0x5C121;  // fingers of input scripts

// What the game was last played with: a key, mouse button, wheel, mouse move or pad input is
// the desktop's; a finger going down is touch.
enum class UsedInput { None, Desktop, Touch };

class DeviceState {
 public:
  DeviceState();
  ~DeviceState();  // closes the game controllers it opened
  DeviceState(const DeviceState&) = delete;
  DeviceState& operator=(const DeviceState&) = delete;

  // ---- feeding (takes effect at the next Commit)
  // A raw SDL event: keys, mouse, game controllers, fingers, focus loss (releases everything
  // held and frees the cursor) and window size changes. Others are ignored.
  void HandleEvent(const SDL_Event& event);
  void SetScreenSize(int width, int height);  // pixels; SDL finger positions are scaled to it
  Vec2 screenSize() const { return screenSize_; }
  void Queue(DeviceEvent e) { queue_.push_back(std::move(e)); }
  void QueueKey(KeyCode key, bool down);
  void QueueMouseButton(int button, bool down);
  void QueueMouseMotion(Vec2 position, Vec2 delta);
  void QueueWheel(Vec2 notches);
  void QueueButton(std::string_view name, bool down);
  void QueueFinger(int finger, PointerPhase phase, Vec2 position);
  // Where a finger of this touch device is now (with `queued`, where its latest queued event
  // puts it); `otherwise` for a finger not down.
  Vec2 FingerPosition(int64_t touch, int64_t finger, Vec2 otherwise, bool queued = false) const;

  // Called with each event as the commit applies it, in order (for recording a session).
  void SetCommitListener(std::function<void(const DeviceEvent&)> listener) { listener_ = std::move(listener); }

  // Applies what was queued: this frame's state, edges and pointers.
  void Commit();

  // ---- committed state
  bool GetKey(KeyCode key) const { return Index(key) >= 0 && keyHeld_[Index(key)]; }
  bool GetKeyDown(KeyCode key) const { return Index(key) >= 0 && keyDown_[Index(key)]; }
  bool GetKeyUp(KeyCode key) const { return Index(key) >= 0 && keyUp_[Index(key)]; }
  bool anyKey() const;
  bool anyKeyDown() const;
  bool GetMouseButton(int b) const { return b >= 0 && b < kMouseButtonCount && mouseHeld_[b]; }
  bool GetMouseButtonDown(int b) const { return b >= 0 && b < kMouseButtonCount && mouseDown_[b]; }
  bool GetMouseButtonUp(int b) const { return b >= 0 && b < kMouseButtonCount && mouseUp_[b]; }
  Vec2 mousePosition() const { return mousePosition_; }  // pixels, top-left origin
  Vec2 mouseDelta() const { return mouseDelta_; }        // pixels this frame, y down
  Vec2 mouseScrollDelta() const { return wheel_; }       // notches this frame, y up
  int gamepadCount() const { return static_cast<int>(pads_.size()); }
  bool GetGamepadButton(GamepadButton b) const;  // on any connected pad
  bool GetGamepadButtonDown(GamepadButton b) const;  // went down on some pad this frame
  float GetGamepadAxis(GamepadAxis a) const;     // -1..1 (triggers 0..1), no dead zone
  bool NameHeld(std::string_view name) const { return namedHeld_.count(name) > 0; }
  const std::vector<Pointer>& pointers() const { return pointers_; }  // mouse (while held) and fingers
  const std::vector<Pointer>& touches() const { return touches_; }    // fingers only

  // A mouse press on an on-screen control is the control's alone (see InputSystem).
  void SetMouseClaimTest(std::function<bool(Vec2 screenPixels)> test) { mouseClaimTest_ = std::move(test); }
  bool MouseButtonOnControl(int b) const { return b >= 0 && b < kMouseButtonCount && mouseClaimed_[b]; }

  UsedInput lastUsed() const { return lastUsed_; }

  void SetCursorLocked(bool locked) { cursorLocked_ = locked; }
  bool cursorLocked() const { return cursorLocked_; }
  // While the test answers yes, a mouse press into the view (not on a control) with the cursor
  // free captures the cursor and is claimed like a press on a control: it counts for no
  // desktop button ("Fire1" on the left button) while it is held. Asked at the press.
  void SetClickCaptureTest(std::function<bool()> test) { clickCaptureTest_ = std::move(test); }

  struct Pad;
  struct Finger;

 private:
  static int Index(KeyCode k) {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeyCodeCount ? i : -1;
  }
  bool Apply(const DeviceEvent& e);
  void NoteUse(const DeviceEvent& e);
  bool WouldChange(const DeviceEvent& e) const;
  void BuildPointers();
  Pad* FindPad(int id);
  Pad& FindOrAddPad(int id);

  std::vector<DeviceEvent> queue_;
  std::function<void(const DeviceEvent&)> listener_;
  std::array<bool, kKeyCodeCount> keyHeld_{}, keyDown_{}, keyUp_{};
  std::array<bool, kMouseButtonCount> mouseHeld_{}, mouseDown_{}, mouseUp_{};
  std::array<bool, kMouseButtonCount> mouseClaimed_{};  // pressed on an on-screen control
  std::function<bool(Vec2)> mouseClaimTest_;
  std::function<bool()> clickCaptureTest_;
  Vec2 mousePosition_{0.0f}, mouseDelta_{0.0f}, wheel_{0.0f};
  std::vector<std::unique_ptr<Pad>> pads_;
  std::vector<Finger> fingers_;
  std::set<std::string, std::less<>> namedHeld_;
  bool mousePointerActive_ = false;
  Vec2 mousePointerLast_{0.0f};
  std::vector<Pointer> pointers_, touches_;
  Vec2 screenSize_{960.0f, 540.0f};
  bool cursorLocked_ = false;
  UsedInput lastUsed_ = UsedInput::None;
};

struct DeviceState::Pad {
  int id = 0;
  _SDL_GameController* handle = nullptr;
  std::array<float, kGamepadAxisCount> axes{};
  std::array<bool, kGamepadButtonCount> held{};
  std::array<bool, kGamepadButtonCount> down{};  // went down this frame
};

struct DeviceState::Finger {
  int64_t touch = 0;
  int64_t finger = 0;
  int id = 0;  // the pointer id handed to game code: the lowest free number
  Vec2 position{0.0f};
  Vec2 last{0.0f};  // position at the previous commit
  bool began = false;
  bool ended = false;
};

}  // namespace engine

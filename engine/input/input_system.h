#pragma once
// The input subsystem of a world: takes device events from the window layer, plays input
// scripts, and once per frame (in BeginFrame, before physics) commits everything that came
// in since the last frame, so that every reader sees the same state for the whole frame and
// a press or release shows as an edge in exactly one frame. Input and VirtualInput read it.
#include <array>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/input/gamepad.h"
#include "engine/input/input_map.h"
#include "engine/input/input_script.h"
#include "engine/input/key_code.h"
#include "engine/input/pointer.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

inline constexpr int kMouseButtonCount = 5;  // 0 left, 1 right, 2 middle, 3 back, 4 forward

class InputSystem : public Subsystem {
 public:
  // Loads content/input.json when the content folder has one; a broken file is logged as an
  // error and leaves the desktop mapping empty (the on-screen layer still works).
  explicit InputSystem(World& world);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // The input system of a world, created on first use.
  static InputSystem& Of(World& world);
  // That of the current world; null when no world exists.
  static InputSystem* Current();

  // ---- feeding (takes effect at the next BeginFrame)
  // A raw SDL event forwarded by the window layer: keys, mouse, game controllers, fingers,
  // focus loss (releases everything held) and window size changes. Others are ignored.
  void HandleEvent(const SDL_Event& event);
  // Window size in pixels; SDL finger positions (0..1) are scaled to it. Default 960 × 540.
  void SetScreenSize(int width, int height);
  Vec2 screenSize() const { return screenSize_; }
  // The same path scripts use, for tools and tests.
  void QueueKey(KeyCode key, bool down);
  void QueueMouseButton(int button, bool down);
  void QueueMouseMotion(Vec2 position, Vec2 delta);  // pixels, top-left origin, y down
  void QueueWheel(Vec2 notches);                     // y positive away from the player
  void QueueButton(std::string_view name, bool down); // holds or releases a named button
  // A finger by a small number of the caller's choosing; down, move or up (Ended) at pixels.
  void QueueFinger(int finger, PointerPhase phase, Vec2 position);
  // Holds a named axis at `value` until set again (0 lets the devices speak).
  void SetAxisOverride(std::string_view name, float value);

  // ---- the desktop mapping
  void SetMap(InputMap map);
  const InputMap& map() const { return map_; }

  // ---- scripts
  // Plays `script` from the next frame on (frame 1 is the next frame; times are real seconds
  // since now). Throws DataError "file:line: ..." when a desktop name is not in the mapping.
  void PlayScript(const InputScript& script);
  void StopScript();
  bool scriptPlaying() const { return playbackState_ != nullptr; }

  // ---- committed state (what Input and VirtualInput read)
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
  float GetGamepadAxis(GamepadAxis a) const;     // -1..1 (triggers 0..1), no dead zone

  // Named axes and buttons; an unknown name reads 0 / false and is logged once.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

  const std::vector<Pointer>& pointers() const { return pointers_; }  // mouse (while held) and fingers
  const std::vector<Pointer>& touches() const { return touches_; }    // fingers only

  // The on-screen layer (see virtual_input.h).
  void VirtualButtonDown(std::string_view name);
  void VirtualButtonUp(std::string_view name);
  void VirtualSetAxis(std::string_view name, float value);
  bool VirtualGetButton(std::string_view name) const;
  bool VirtualGetButtonDown(std::string_view name) const;
  bool VirtualGetButtonUp(std::string_view name) const;
  float VirtualGetAxis(std::string_view name, bool raw) const;

  // Clicks on the on-screen controls: the user interface says whether a mouse press at a screen
  // position lands on one of its controls. Such a press is the control's alone: while it is
  // held, that mouse button does not count for the desktop mapping (a click on the on-screen
  // Jump button is no "Fire1" as well). GetMouseButton still reports it.
  void SetMouseClaimTest(std::function<bool(Vec2 screenPixels)> test) { mouseClaimTest_ = std::move(test); }
  bool MouseButtonOnControl(int button) const {
    return button >= 0 && button < kMouseButtonCount && mouseClaimed_[button];
  }

  // The game asks for the cursor to be captured for mouse look; the window layer applies it.
  void SetCursorLocked(bool locked) { cursorLocked_ = locked; }
  bool cursorLocked() const { return cursorLocked_; }

  void BeginFrame() override;

  // Internal records, defined in input_system_internal.h.
  struct RawEvent;
  struct Pad;
  struct Finger;
  struct Playback;

 private:
  struct ButtonState {
    bool held = false, down = false, up = false;
  };
  struct VirtualButton {
    bool screenHeld = false;
    ButtonState state;
  };

  static int Index(KeyCode k) {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeyCodeCount ? i : -1;
  }
  void Queue(RawEvent e);
  void RunScript();
  void Fire(const ScriptEvent& e);
  void ReleasePresses(const std::vector<ScriptEvent>& presses);
  Vec2 FingerPosition(int64_t touch, int64_t finger, Vec2 otherwise) const;
  void Commit();
  bool Apply(const RawEvent& e);
  bool WouldChange(const RawEvent& e) const;
  void UpdateNamed(float dt);
  void CommitVirtual();
  void BuildPointers();
  bool ControlHeld(const InputControl& c) const;
  float AnalogValue(const InputControl& c, float deadZone) const;
  Pad* FindPad(int id);
  Pad& FindOrAddPad(int id);
  int FindAxisIndex(std::string_view name) const;
  int FindButtonIndex(std::string_view name) const;
  void WarnUnknown(std::string_view kind, std::string_view name) const;

  World& world_;
  InputMap map_;
  std::vector<RawEvent> queue_;
  std::vector<std::pair<std::string, bool>> virtualQueue_;
  std::map<std::string, float, std::less<>> virtualAxesPending_;
  std::map<std::string, float, std::less<>> virtualAxes_;
  std::map<std::string, VirtualButton, std::less<>> virtualButtons_;

  std::array<bool, kKeyCodeCount> keyHeld_{}, keyDown_{}, keyUp_{};
  std::array<bool, kMouseButtonCount> mouseHeld_{}, mouseDown_{}, mouseUp_{};
  std::array<bool, kMouseButtonCount> mouseClaimed_{};  // pressed on an on-screen control
  std::function<bool(Vec2)> mouseClaimTest_;
  Vec2 mousePosition_{0.0f}, mouseDelta_{0.0f}, wheel_{0.0f};
  std::vector<std::unique_ptr<Pad>> pads_;
  std::vector<Finger> fingers_;
  bool mousePointerActive_ = false;
  Vec2 mousePointerLast_{0.0f};
  std::vector<Pointer> pointers_, touches_;

  std::vector<ButtonState> buttons_;  // parallel to map_.buttons()
  std::vector<float> axisKeys_;       // smoothed digital part, parallel to map_.axes()
  std::vector<float> axisValue_, axisRaw_;
  std::set<std::string, std::less<>> scriptHeld_;
  std::map<std::string, float, std::less<>> axisOverride_;

  std::unique_ptr<Playback> playbackState_;
  Vec2 screenSize_{960.0f, 540.0f};
  bool cursorLocked_ = false;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine

#pragma once
// The input subsystem of a world: takes device events from the window layer, plays input
// scripts, and once per frame (in BeginFrame, before physics) commits everything that came
// in since the last frame, so that every reader sees the same state for the whole frame and
// a press or release shows as an edge in exactly one frame. Input and VirtualInput read it.
//
// Its jobs live in parts of their own: the devices (device_state.h), the named axes and
// buttons of the mapping (named_input.h), the on-screen layer (on_screen_input.h) and script
// playback (script_player.h); this class puts them in the frame's order.
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/input/device_state.h"
#include "engine/input/gamepad.h"
#include "engine/input/input_bindings.h"
#include "engine/input/input_map.h"
#include "engine/input/input_script.h"
#include "engine/input/key_code.h"
#include "engine/input/named_input.h"
#include "engine/input/on_screen_input.h"
#include "engine/input/pointer.h"
#include "engine/input/script_player.h"

namespace engine {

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
  void HandleEvent(const SDL_Event& event) { devices_.HandleEvent(event); }
  // Window size in pixels; SDL finger positions (0..1) are scaled to it. Default 960 × 540.
  void SetScreenSize(int width, int height) { devices_.SetScreenSize(width, height); }
  Vec2 screenSize() const { return devices_.screenSize(); }
  // The same path scripts use, for tools and tests.
  void QueueKey(KeyCode key, bool down) { devices_.QueueKey(key, down); }
  void QueueMouseButton(int button, bool down) { devices_.QueueMouseButton(button, down); }
  void QueueMouseMotion(Vec2 position, Vec2 delta) { devices_.QueueMouseMotion(position, delta); }  // pixels, top-left origin, y down
  void QueueWheel(Vec2 notches) { devices_.QueueWheel(notches); }  // y positive away from the player
  void QueueButton(std::string_view name, bool down) { devices_.QueueButton(name, down); }  // holds or releases a named button
  // A finger by a small number of the caller's choosing; down, move or up (Ended) at pixels.
  void QueueFinger(int finger, PointerPhase phase, Vec2 position) { devices_.QueueFinger(finger, phase, position); }
  // Holds a named axis at `value` until set again (0 lets the devices speak).
  void SetAxisOverride(std::string_view name, float value) { named_.SetAxisOverride(name, value); }

  // ---- the desktop mapping
  // The shipped mapping; the player's bindings start from it.
  void SetMap(InputMap map);
  const InputMap& map() const { return named_.map(); }  // in force, the player's bindings included
  // The player's bindings: change them, then ApplyBindings puts them in force (what is held
  // stays held).
  InputBindings& bindings() { return bindings_; }
  const InputBindings& bindings() const { return bindings_; }
  void ApplyBindings() { named_.SetMap(bindings_.current()); }
  // Stores one binding (or, with no name, every one) in the desktop settings, where the next
  // run finds it; a binding that is the shipped one leaves no key behind.
  void SaveBinding(const std::string& name);
  void SaveBindings();
  void SetOptions(const InputOptions& options) { named_.SetOptions(options); }
  const InputOptions& options() const { return named_.options(); }
  // The key, mouse button or pad button that went down this frame, if any (keys first): what
  // the controls screen takes as a new binding.
  std::optional<InputControl> PressedControl() const;

  // ---- scripts
  // Plays `script` from the next frame on (frame 1 is the next frame; times are real seconds
  // since now). Throws DataError "file:line: ..." when a desktop name is not in the mapping.
  void PlayScript(const InputScript& script);
  void StopScript() { scripts_.Stop(); }
  bool scriptPlaying() const { return scripts_.playing(); }

  // ---- committed state (what Input and VirtualInput read)
  bool GetKey(KeyCode key) const { return devices_.GetKey(key); }
  bool GetKeyDown(KeyCode key) const { return devices_.GetKeyDown(key); }
  bool GetKeyUp(KeyCode key) const { return devices_.GetKeyUp(key); }
  bool anyKey() const { return devices_.anyKey(); }
  bool anyKeyDown() const { return devices_.anyKeyDown(); }
  bool GetMouseButton(int b) const { return devices_.GetMouseButton(b); }
  bool GetMouseButtonDown(int b) const { return devices_.GetMouseButtonDown(b); }
  bool GetMouseButtonUp(int b) const { return devices_.GetMouseButtonUp(b); }
  Vec2 mousePosition() const { return devices_.mousePosition(); }  // pixels, top-left origin
  Vec2 mouseDelta() const { return devices_.mouseDelta(); }        // pixels this frame, y down
  Vec2 mouseScrollDelta() const { return devices_.mouseScrollDelta(); }  // notches this frame, y up
  int gamepadCount() const { return devices_.gamepadCount(); }
  bool GetGamepadButton(GamepadButton b) const { return devices_.GetGamepadButton(b); }  // on any pad
  float GetGamepadAxis(GamepadAxis a) const { return devices_.GetGamepadAxis(a); }  // -1..1 (triggers 0..1), no dead zone

  // A menu holds the play (the game is paused): what play reads of the named input and of the
  // on-screen layer is released / 0, and a press begun meanwhile does not act on resume until
  // let go (see NamedInput::SetPlayHeld). Menus read on through the getters below.
  void SetPlayHeld(bool held) { named_.SetPlayHeld(held); }
  bool playHeld() const { return named_.playHeld(); }

  // Named axes and buttons; an unknown name reads 0 / false and is logged once. `view`: the
  // menus' (as the devices are) or play's (Input reads that one).
  float GetAxis(std::string_view name, InputView view = InputView::Menus) const { return named_.GetAxis(name, view); }
  float GetAxisRaw(std::string_view name, InputView view = InputView::Menus) const { return named_.GetAxisRaw(name, view); }
  float GetAxisAnalog(std::string_view name) const { return named_.GetAxisAnalog(name); }  // see NamedInput
  bool GetButton(std::string_view name, InputView view = InputView::Menus) const { return named_.GetButton(name, view); }
  // A menu took this frame's press of the button `name`; the play does not also get it (see
  // NamedInput::ConsumePress).
  void ConsumeButtonPress(std::string_view name) {
    named_.ConsumePress(devices_, name);
    onScreen_.TakeBackDesktopPresses(named_);
  }
  bool GetButtonPressed(std::string_view name) const { return named_.GetButtonPressed(name); }  // see NamedInput
  bool GetButtonDown(std::string_view name, InputView view = InputView::Menus) const { return named_.GetButtonDown(name, view); }
  bool GetButtonUp(std::string_view name, InputView view = InputView::Menus) const { return named_.GetButtonUp(name, view); }

  const std::vector<Pointer>& pointers() const { return devices_.pointers(); }  // mouse (while held) and fingers
  const std::vector<Pointer>& touches() const { return devices_.touches(); }    // fingers only

  // The on-screen layer (see virtual_input.h).
  void VirtualButtonDown(std::string_view name) { onScreen_.ButtonDown(name); }
  void VirtualButtonUp(std::string_view name) { onScreen_.ButtonUp(name); }
  void VirtualSetAxis(std::string_view name, float value) { onScreen_.SetAxis(name, value); }
  bool VirtualGetButton(std::string_view name) const { return onScreen_.GetButton(name); }
  bool VirtualGetButtonDown(std::string_view name) const { return onScreen_.GetButtonDown(name); }
  bool VirtualGetButtonUp(std::string_view name) const { return onScreen_.GetButtonUp(name); }
  float VirtualGetAxis(std::string_view name, bool raw) const { return onScreen_.GetAxis(name, raw, named_); }

  // Clicks on the on-screen controls: the user interface says whether a mouse press at a screen
  // position lands on one of its controls. Such a press is the control's alone: while it is
  // held, that mouse button does not count for the desktop mapping (a click on the on-screen
  // Jump button is no "Fire1" as well). GetMouseButton still reports it.
  void SetMouseClaimTest(std::function<bool(Vec2 screenPixels)> test) { devices_.SetMouseClaimTest(std::move(test)); }
  bool MouseButtonOnControl(int button) const { return devices_.MouseButtonOnControl(button); }

  // The game asks for the cursor to be captured for mouse look; the window layer applies it.
  void SetCursorLocked(bool locked) { devices_.SetCursorLocked(locked); }
  bool cursorLocked() const { return devices_.cursorLocked(); }
  // A click into the view that captures the cursor fires nothing (see DeviceState).
  void SetClickCaptureTest(std::function<bool()> test) { devices_.SetClickCaptureTest(std::move(test)); }

  // The parts, for tools that need more than the above (a recorder listens to the devices).
  DeviceState& devices() { return devices_; }
  const DeviceState& devices() const { return devices_; }
  NamedInput& named() { return named_; }
  const NamedInput& named() const { return named_; }

  // Follows the desktop settings: re-reads options and bindings when they changed.
  void BeginFrame() override;

 private:
  void SyncSettings(bool force);

  World& world_;
  InputBindings bindings_;
  DeviceState devices_;
  NamedInput named_;
  OnScreenInput onScreen_;
  ScriptPlayer scripts_{devices_, named_, onScreen_};
  uint64_t settingsVersion_ = 0;
};

}  // namespace engine

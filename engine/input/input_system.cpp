/*
 * Puts the parts of the input system into one fixed step per frame and keeps the player's stored
 * settings in force. A mapping goes first into the bindings; what they yield goes to the named
 * input, whose map the on-screen layer then registers. Each frame the due script lines run, the
 * devices commit, the named input reads the devices, and the on-screen layer reads the named
 * input.
 */
#include "engine/input/input_system.h"

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/input/input_settings.h"
#include "engine/prefs/player_prefs.h"

namespace engine {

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

InputSystem::~InputSystem() = default;

InputSystem& InputSystem::Of(World& world) {
  auto* s = world.GetSubsystem<InputSystem>();
  return s ? *s : *world.AddSubsystem<InputSystem>(world);
}

InputSystem* InputSystem::Current() {
  World* w = World::CurrentOrNull();
  return w ? &Of(*w) : nullptr;
}

// The sync is forced because the new bindings_ start from the shipped map: with an unchanged
// settings version a plain sync would return early and leave the player's bindings out.
void InputSystem::SetMap(InputMap map) {
  bindings_ = InputBindings(std::move(map));
  named_.SetMap(bindings_.current());
  onScreen_.Register(named_.map());
  SyncSettings(true);
}

// LoadBindings restores the defaults first, so a change made through bindings() has to be saved
// before the settings version moves, or the next sync drops it.
void InputSystem::SyncSettings(bool force) {
  const SettingsStore& settings = PlayerPrefs::Settings();
  if (!force && settings.version() == settingsVersion_) return;
  settingsVersion_ = settings.version();
  named_.SetOptions(ReadInputOptions(settings));
  LoadBindings(settings, bindings_);
  ApplyBindings();
}

void InputSystem::SaveBinding(const std::string& name) {
  engine::SaveBinding(PlayerPrefs::Settings(), bindings_, name);
}

void InputSystem::SaveBindings() { engine::SaveBindings(PlayerPrefs::Settings(), bindings_); }

std::optional<InputControl> InputSystem::PressedControl() const {
  InputControl c;
  // Starts at 1 to pass over KeyCode::None.
  for (int k = 1; k < kKeyCodeCount; ++k)
    if (devices_.GetKeyDown(static_cast<KeyCode>(k))) {
      c.kind = InputControl::Kind::Key;
      c.code = k;
      return c;
    }
  for (int b = 0; b < kMouseButtonCount; ++b)
    if (devices_.GetMouseButtonDown(b)) {
      c.kind = InputControl::Kind::MouseButton;
      c.code = b;
      return c;
    }
  for (int b = 0; b < kGamepadButtonCount; ++b)
    if (devices_.GetGamepadButtonDown(static_cast<GamepadButton>(b))) {
      c.kind = InputControl::Kind::GamepadButton;
      c.code = b;
      return c;
    }
  return std::nullopt;
}

void InputSystem::PlayScript(const InputScript& script) {
  scripts_.Play(script, world_.time().frameCount, world_.time().unscaledTime);
}

// The frame's input, in order: script lines due, the devices' events, the named axes and
// buttons, then the on-screen layer that reads them.
void InputSystem::BeginFrame() {
  SyncSettings(false);
  scripts_.Run(world_.time().frameCount, world_.time().unscaledTime);
  devices_.Commit();
  named_.Update(devices_, world_.time().unscaledDeltaTime);
  onScreen_.Commit(named_);
}

}  // namespace engine

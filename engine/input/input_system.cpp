#include "engine/input/input_system.h"

#include "engine/core/log.h"
#include "engine/data/content.h"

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

void InputSystem::SetMap(InputMap map) {
  named_.SetMap(std::move(map));
  onScreen_.Register(named_.map());
}

void InputSystem::PlayScript(const InputScript& script) {
  scripts_.Play(script, world_.time().frameCount, world_.time().unscaledTime);
}

// The frame's input, in order: script lines due, the devices' events, the named axes and
// buttons, then the on-screen layer that reads them.
void InputSystem::BeginFrame() {
  scripts_.Run(world_.time().frameCount, world_.time().unscaledTime);
  devices_.Commit();
  named_.Update(devices_, world_.time().unscaledDeltaTime);
  onScreen_.Commit(named_);
}

}  // namespace engine

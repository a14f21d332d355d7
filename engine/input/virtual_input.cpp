/*
 * Static front for the on-screen layer that keeps no state of its own: each call looks up the
 * current world's InputSystem afresh and forwards to it, and with no world a write is dropped
 * while a read gives false or 0.
 */
#include "engine/input/virtual_input.h"

#include "engine/input/input_system.h"

namespace engine {

void VirtualInput::SetButtonDown(std::string_view name) {
  if (auto* s = InputSystem::Current()) s->VirtualButtonDown(name);
}
void VirtualInput::SetButtonUp(std::string_view name) {
  if (auto* s = InputSystem::Current()) s->VirtualButtonUp(name);
}
void VirtualInput::SetAxis(std::string_view name, float value) {
  if (auto* s = InputSystem::Current()) s->VirtualSetAxis(name, value);
}
bool VirtualInput::GetButton(std::string_view name) {
  auto* s = InputSystem::Current();
  return s && s->VirtualGetButton(name);
}
bool VirtualInput::GetButtonDown(std::string_view name) {
  auto* s = InputSystem::Current();
  return s && s->VirtualGetButtonDown(name);
}
bool VirtualInput::GetButtonUp(std::string_view name) {
  auto* s = InputSystem::Current();
  return s && s->VirtualGetButtonUp(name);
}
// The false asks for the smoothed desktop part; GetAxisRaw passes true through the same call.
float VirtualInput::GetAxis(std::string_view name) {
  auto* s = InputSystem::Current();
  return s ? s->VirtualGetAxis(name, false) : 0.0f;
}
float VirtualInput::GetAxisRaw(std::string_view name) {
  auto* s = InputSystem::Current();
  return s ? s->VirtualGetAxis(name, true) : 0.0f;
}

}  // namespace engine

/*
 * Forwards each static call to the system that InputSystem::Current() returns at that moment.
 * Nothing is cached here, so two calls can reach different systems if the current one changes
 * between them. The pointer may be null, and each function tests it before use: readers then give
 * zero, false or an empty list, and setters do nothing. A new function has to make the same test.
 */
#include "engine/input/input.h"

#include "engine/input/input_system.h"

namespace engine {

// The named axes and buttons pass InputView::Play; the key, mouse, pad and pointer readers further
// down pass no view.
float Input::GetAxis(std::string_view name) {
  auto* s = InputSystem::Current();
  return s ? s->GetAxis(name, InputView::Play) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
  auto* s = InputSystem::Current();
  return s ? s->GetAxisRaw(name, InputView::Play) : 0.0f;
}
bool Input::GetButton(std::string_view name) {
  auto* s = InputSystem::Current();
  return s && s->GetButton(name, InputView::Play);
}
bool Input::GetButtonDown(std::string_view name) {
  auto* s = InputSystem::Current();
  return s && s->GetButtonDown(name, InputView::Play);
}
bool Input::GetButtonUp(std::string_view name) {
  auto* s = InputSystem::Current();
  return s && s->GetButtonUp(name, InputView::Play);
}
bool Input::GetKey(KeyCode key) {
  auto* s = InputSystem::Current();
  return s && s->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
  auto* s = InputSystem::Current();
  return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
  auto* s = InputSystem::Current();
  return s && s->GetKeyUp(key);
}
bool Input::anyKey() {
  auto* s = InputSystem::Current();
  return s && s->anyKey();
}
bool Input::anyKeyDown() {
  auto* s = InputSystem::Current();
  return s && s->anyKeyDown();
}
bool Input::GetMouseButton(int button) {
  auto* s = InputSystem::Current();
  return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
  auto* s = InputSystem::Current();
  return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
  auto* s = InputSystem::Current();
  return s && s->GetMouseButtonUp(button);
}
Vec2 Input::mousePosition() {
  auto* s = InputSystem::Current();
  return s ? s->mousePosition() : Vec2(0.0f);
}
Vec2 Input::mouseScrollDelta() {
  auto* s = InputSystem::Current();
  return s ? s->mouseScrollDelta() : Vec2(0.0f);
}
int Input::gamepadCount() {
  auto* s = InputSystem::Current();
  return s ? s->gamepadCount() : 0;
}
bool Input::GetGamepadButton(GamepadButton button) {
  auto* s = InputSystem::Current();
  return s && s->GetGamepadButton(button);
}
float Input::GetGamepadAxis(GamepadAxis axis) {
  auto* s = InputSystem::Current();
  return s ? s->GetGamepadAxis(axis) : 0.0f;
}
// The caller gets a vector of its own, which stays valid when the system's list changes later.
std::vector<Pointer> Input::touches() {
  auto* s = InputSystem::Current();
  return s ? s->touches() : std::vector<Pointer>{};
}
int Input::touchCount() {
  auto* s = InputSystem::Current();
  return s ? static_cast<int>(s->touches().size()) : 0;
}
std::vector<Pointer> Input::pointers() {
  auto* s = InputSystem::Current();
  return s ? s->pointers() : std::vector<Pointer>{};
}
// Without a current system the request is dropped, not kept for later, so it has to be made again
// once there is one.
void Input::SetCursorLocked(bool locked) {
  if (auto* s = InputSystem::Current()) s->SetCursorLocked(locked);
}
// A test given while no system is current is destroyed with the parameter and has to be given
// again.
void Input::SetClickCaptureTest(std::function<bool()> test) {
  if (auto* s = InputSystem::Current()) s->SetClickCaptureTest(std::move(test));
}
bool Input::mouseButtonOnControl(int button) {
  auto* s = InputSystem::Current();
  return s && s->MouseButtonOnControl(button);
}
bool Input::cursorLocked() {
  auto* s = InputSystem::Current();
  return s && s->cursorLocked();
}

}  // namespace engine

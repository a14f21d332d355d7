#include "game/hud/virtual_axis_button.h"

#include "engine/core/game_object.h"
#include "engine/input/virtual_input.h"

namespace game {
using namespace engine;

void VirtualAxisButton::Reflect(TypeBuilder<VirtualAxisButton>& t) {
  t.base<Behaviour>()
      .field("axisName", &VirtualAxisButton::axisName)
      .field("pressedValue", &VirtualAxisButton::pressedValue)
      .field("button", &VirtualAxisButton::button);
}

Button* VirtualAxisButton::Watched() { return button ? button.get() : GetComponent<Button>(); }

void VirtualAxisButton::Update() {
  if (axisName.empty()) return;
  Button* b = Watched();
  if (b && b->isActiveAndEnabled() && b->isPressed()) {
    // Written every frame it is held, so a second button on the same axis that lets go
    // cannot leave the axis at 0 while this one is still down.
    VirtualInput::SetAxis(axisName, pressedValue);
    holding_ = true;
  } else {
    Release();
  }
}

void VirtualAxisButton::OnDisable() { Release(); }

void VirtualAxisButton::Release() {
  if (!holding_) return;
  holding_ = false;
  if (!axisName.empty()) VirtualInput::SetAxis(axisName, 0);
}

}  // namespace game

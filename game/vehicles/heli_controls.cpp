#include "game/vehicles/heli_controls.h"

#include <algorithm>

#include "engine/input/input.h"

namespace game {
using namespace engine;

void HeliControls::Reflect(TypeBuilder<HeliControls>& t) {
  t.base<Behaviour>()
      .field("move", &HeliControls::move)
      .field("vertical", &HeliControls::vertical)
      .field("horizontal", &HeliControls::horizontal)
      .field("upDown", &HeliControls::upDown)
      .field("rotate", &HeliControls::rotate)
      .field("engineEnabled", &HeliControls::engineEnabled)
      .field("ui", &HeliControls::ui);
}

void HeliControls::Awake() {
  move = GetComponent<Movement>();
  transform()->SetParent(nullptr);
  ui = GameplayUIHandler::Instance();
}

void HeliControls::Update() {
  if (engineEnabled) {
    if (!ui) ui = GameplayUIHandler::Instance();  // the HUD of a scene loaded after this one
    auto stick = [](const Ref<FixedJoystick>& j, bool h) { return j ? (h ? j->Horizontal() : j->Vertical()) : 0.0f; };
    GameplayUIHandler* hud = ui.get();
    vertical = Input::GetAxis("Vertical") + (hud ? stick(hud->moveXZJoystick, false) : 0.0f);
    horizontal = Input::GetAxis("Horizontal") + (hud ? stick(hud->moveXZJoystick, true) : 0.0f);
    upDown = Input::GetAxis("UpDown") + (hud ? stick(hud->moveYJoystick, false) : 0.0f);
    rotate = hud ? stick(hud->rotateYJoystick, true) : 0.0f;
  }
  if (move) move->SetInputs(vertical, horizontal, upDown, engineEnabled, std::clamp(rotate, -1.0f, 1.0f));
}

}  // namespace game

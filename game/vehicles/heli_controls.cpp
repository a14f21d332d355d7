#include "game/vehicles/heli_controls.h"

#include <algorithm>

#include "engine/core/game_object.h"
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

bool HeliControls::TakeControls(std::string_view name) {
  GameObject* go = GameObject::Find(name);
  HeliControls* controls = go ? go->GetComponent<HeliControls>() : nullptr;
  if (!controls) return false;
  controls->engineEnabled = true;
  if (GameplayUIHandler* hud = GameplayUIHandler::Instance()) {
    for (const Ref<GameObject>& set : {hud->playerControls, hud->carControls})
      if (set) set->SetActive(false);
    if (hud->heliControls) hud->heliControls->SetActive(true);
  }
  return true;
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
    // The TURN stick is the only turn control on a touch screen; a desktop turns with its own
    // axis (comma and full stop, the pad's triggers), and the two add up like the other axes.
    rotate = Input::GetAxis("Turn") + (hud ? stick(hud->rotateYJoystick, true) : 0.0f);
  }
  if (move) move->SetInputs(vertical, horizontal, upDown, engineEnabled, std::clamp(rotate, -1.0f, 1.0f));
}

}  // namespace game

#pragma once
// HeliControls: the pilot's input to the helicopter. While the engine is on (a pilot is
// aboard: set by boarding and leaving) it reads the desktop axes "Vertical", "Horizontal" and
// "UpDown" plus the HUD's helicopter sticks (moveXZJoystick, moveYJoystick, rotateYJoystick)
// each frame and hands them to Movement; with the engine off the last values stay. Axis and
// stick add up, so forward, sideways and climb may reach ±2; the turn is clamped to -1..1.
// The helicopter's object is made a top-level object when it is created.
//
// Scene form: {"type": "HeliControls", "fields": {"engineEnabled": false}}
#include <string_view>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/hud/gameplay_ui_handler.h"
#include "game/vehicles/movement.h"

namespace game {

class HeliControls : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<HeliControls>& t);

  bool engineEnabled = false;

  // Turns the engine of the helicopter object `name` of the loaded scenes on and shows the HUD's
  // helicopter control set in place of the others, as taking the pilot's seat does (the
  // program's --pilot switch). False when there is no such object with HeliControls.
  static bool TakeControls(std::string_view name);

  void Awake() override;
  void Update() override;

 private:
  engine::Ref<Movement> move;
  float vertical = 0, horizontal = 0, upDown = 0, rotate = 0;
  engine::Ref<GameplayUIHandler> ui;
};

}  // namespace game

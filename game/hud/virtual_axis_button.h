#pragma once
// VirtualAxisButton: holds an axis of the on-screen input layer at `pressedValue` while the
// button it watches is held, and returns it to 0 on release. It turns a plain on-screen
// button into an axis input: "Mouse ScrollWheel" at 1 for the next weapon, "Horizontal" at
// -1 to steer left, "Vertical" at 1 to accelerate.
//
// Scene JSON: {"type": "VirtualAxisButton", "fields": {"axisName": "Mouse ScrollWheel",
//   "pressedValue": 1, "button": {"ref": "switchButton", "component": "Button"}}}
// Without `button` it watches the Button on its own object.
#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/button.h"

namespace game {

class VirtualAxisButton : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<VirtualAxisButton>& t);

  std::string axisName;
  float pressedValue = 1;
  engine::Ref<engine::Button> button;

  // Whether this component is holding its axis now.
  bool isHolding() const { return holding_; }

  void Update() override;
  void OnDisable() override;

 private:
  engine::Button* Watched();
  void Release();
  bool holding_ = false;
};

}  // namespace game

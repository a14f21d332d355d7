#pragma once
// ButtonEventsAssign: arms an on-screen button for exactly one press. Scene event lists call
// AssignEvents to show and arm it; the press runs OnButtonClick and hides the button again.
#include "engine/core/component.h"
#include "engine/reflect/event_list.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/button.h"

namespace game {

class ButtonEventsAssign : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<ButtonEventsAssign>& t);

  engine::Ref<engine::Button> Button;
  engine::EventList OnButtonClick;

  // Shows the button and makes this component's handler its only code-added click handler.
  void AssignEvents();
  // Takes every code-added click handler off the button; the button stays visible.
  void RemoveEvents();

 private:
  void OnClick();
};

}  // namespace game

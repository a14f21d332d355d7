/*
 * Arms a button by replacing its code-added listeners with one that leads to OnClick, which runs
 * the scene's event list and then disarms and hides the button. Clearing before adding means that
 * arming twice still gives one run per press.
 */
#include "game/hero/button_events_assign.h"

#include "engine/core/game_object.h"

namespace game {
using namespace engine;

void ButtonEventsAssign::Reflect(TypeBuilder<ButtonEventsAssign>& t) {
  t.base<Behaviour>()
      .field("Button", &ButtonEventsAssign::Button)
      .field("OnButtonClick", &ButtonEventsAssign::OnButtonClick)
      .method("AssignEvents", &ButtonEventsAssign::AssignEvents)
      .method("RemoveEvents", &ButtonEventsAssign::RemoveEvents);
}

void ButtonEventsAssign::AssignEvents() {
  engine::Button* button = Button.get();
  if (!button) return;
  button->gameObject()->SetActive(true);
  button->onClick.RemoveAllListeners();
  // The button may outlive this component; a click after that does nothing.
  Ref<ButtonEventsAssign> self(this);
  button->onClick.AddListener([self] {
    if (ButtonEventsAssign* s = self.get()) s->OnClick();
  });
}

void ButtonEventsAssign::RemoveEvents() {
  if (engine::Button* button = Button.get()) button->onClick.RemoveAllListeners();
}

void ButtonEventsAssign::OnClick() {
  // Runs before the disarming below, so an AssignEvents called from this list is undone. The
  // button is looked up afterwards because the list may have destroyed it.
  OnButtonClick.Invoke();
  if (engine::Button* button = Button.get()) {
    button->onClick.RemoveAllListeners();
    button->gameObject()->SetActive(false);
  }
}

}  // namespace game

#pragma once
// Stepper: a control that steps through a list of choices, one at a time ("< HIGH >"). A click
// or tap on its left part steps back (onPrevious), anywhere else forward (onNext); with the
// focus, left and right step back and forward, and Submit steps forward. What the choices are
// and how they show is the owner's: it listens to the two event lists.
//
// Scene JSON: {"type": "Stepper", "fields": {"onPrevious": [...], "onNext": [...],
//   "backFraction": 0.4}}
#include "engine/reflect/event_list.h"
#include "engine/ui/selectable.h"

namespace engine {

class Stepper : public Selectable {
 public:
  static void Reflect(TypeBuilder<Stepper>& t);

  EventList onPrevious;
  EventList onNext;
  float backFraction = 0.4f;  // the part of the width, from the left, that steps back

  void StepPrevious();
  void StepNext();

  void OnPointerUp(const UiPointerEvent& e, bool inside, bool canceled) override;
  void OnSubmit() override { StepNext(); }
  bool OnNavigate(Vec2 move) override;
};

}  // namespace engine

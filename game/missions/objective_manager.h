#pragma once
// ObjectiveManager: one objective of a mission, on the objective's scene object beside its
// trigger volumes. The level (Level, or the level mode's My_Level) activates the object when the
// objective is the current one; each activation runs `OnObjectiveAssigned`. Contacts of the
// object's trigger volumes are examined against every rule of `objectiveTriggerEvents`, in
// array order (see ObjectiveTrigger).
//
// On an enter contact, a rule with `checkTags` asks for the object's destruction before it runs
// its `OnTriggerEnter`; one without asks after. Destruction takes effect at the end of the frame,
// so every rule still sees the contact that caused it.
//
// `InvokeWithDelay(seconds)` runs `OnObjectiveCompleteWithDelay` after that much scaled game
// time, unless the object is deactivated or destroyed first; on an inactive object it does
// nothing at all. Each call waits on its own.
//
// `ObjectiveCompleted` runs `OnObjectiveComplete` and logs "b_ok"; an objective whose scene gave
// that list no call (and to which no code listens) has no such list, and nothing happens.
//
// Scene form:
//   {"type": "ObjectiveManager", "fields": {"OnObjectiveAssigned": [...],
//     "OnObjectiveComplete": [...], "OnObjectiveCompleteWithDelay": [...],
//     "objectiveTriggerEvents": [{"checkTags": true, "tagsInvolved": ["Player"], ...}]}}
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/physics/contact_listener.h"
#include "engine/reflect/event_list.h"
#include "engine/reflect/type_registry.h"
#include "game/missions/objective_trigger.h"

namespace game {

class ObjectiveManager : public engine::Behaviour, public engine::ContactListener {
 public:
  static void Reflect(engine::TypeBuilder<ObjectiveManager>& t);

  engine::EventList OnObjectiveAssigned;
  engine::EventList OnObjectiveComplete;
  engine::EventList OnObjectiveCompleteWithDelay;
  std::vector<ObjectiveTrigger> objectiveTriggerEvents;

  // Runs OnObjectiveAssigned, as an activation does.
  void StartObjective();
  // Runs OnObjectiveComplete, then logs "b_ok"; nothing when the list is absent.
  void ObjectiveCompleted();
  // OnObjectiveCompleteWithDelay after `_delayTime` seconds of scaled game time.
  void InvokeWithDelay(float _delayTime);

  void OnEnable() override;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // For tests and reports: delayed events still waiting.
  int pendingDelays() const;

 private:
  std::vector<engine::RoutineHandle> delays_;

  engine::Routine DelayedComplete(float seconds);
  void RequestDestroy();
};

}  // namespace game

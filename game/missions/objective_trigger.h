#pragma once
// ObjectiveTrigger: one contact rule of an objective, filled in the scene and examined by the
// objective's ObjectiveManager on every contact of its trigger volumes.
//
// With `checkTags` on, only a collider whose object's tag equals one of `tagsInvolved` exactly
// (case-sensitive) counts; with it off, every collider counts. A counting collider entering
// runs `OnTriggerEnter` (and, with `destroyThisOnTrigger`, asks for the objective's whole object
// to be destroyed at the end of the frame), one staying runs `OnTriggerStay` on every physics
// step, one leaving runs `OnTriggerExit`.
//
// Scene form (an entry of ObjectiveManager's "objectiveTriggerEvents"):
//   {"destroyThisOnTrigger": false, "checkTags": true, "tagsInvolved": ["Player"],
//    "OnTriggerEnter": [{"target": {"ref": "level1"}, "component": "Level",
//                        "method": "UpdateObjective"}], "OnTriggerStay": [], "OnTriggerExit": []}
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/event_list.h"
#include "engine/reflect/type_registry.h"

namespace game {

struct ObjectiveTrigger {
  static void Reflect(engine::TypeBuilder<ObjectiveTrigger>& t);

  bool destroyThisOnTrigger = false;
  bool checkTags = false;
  std::vector<std::string> tagsInvolved;
  engine::EventList OnTriggerEnter;
  engine::EventList OnTriggerStay;
  engine::EventList OnTriggerExit;

  // Whether a collider whose object carries `tag` counts for this rule.
  bool Counts(std::string_view tag) const;
  // True when `tag` equals one entry of tagsInvolved exactly.
  bool TagInvolved(std::string_view tag) const;
};

}  // namespace game

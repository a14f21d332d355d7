/*
 * Binds a contact rule's settings and event lists to their scene names and decides by tag whether
 * a collider counts; it runs none of the lists itself.
 */
#include "game/missions/objective_trigger.h"

namespace game {

void ObjectiveTrigger::Reflect(engine::TypeBuilder<ObjectiveTrigger>& t) {
  t.field("destroyThisOnTrigger", &ObjectiveTrigger::destroyThisOnTrigger)
      .field("checkTags", &ObjectiveTrigger::checkTags)
      .field("tagsInvolved", &ObjectiveTrigger::tagsInvolved)
      .field("OnTriggerEnter", &ObjectiveTrigger::OnTriggerEnter)
      .field("OnTriggerStay", &ObjectiveTrigger::OnTriggerStay)
      .field("OnTriggerExit", &ObjectiveTrigger::OnTriggerExit);
}

bool ObjectiveTrigger::TagInvolved(std::string_view tag) const {
  for (const std::string& t : tagsInvolved)
    if (t == tag) return true;
  return false;
}

// With checkTags on and tagsInvolved empty, no collider counts.
bool ObjectiveTrigger::Counts(std::string_view tag) const { return !checkTags || TagInvolved(tag); }

}  // namespace game

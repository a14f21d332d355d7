#include "game/missions/objective_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace game {
using namespace engine;

namespace {
// A list is there when the scene bound a call to it or code listens to it.
bool Present(const EventList& list) { return list.GetPersistentEventCount() > 0 || list.listenerCount() > 0; }

// The tag that counts for a contact: the one of the object holding the other collider.
const std::string& TagOf(const Collider& other) { return other.gameObject()->tag; }
}  // namespace

void ObjectiveManager::Reflect(TypeBuilder<ObjectiveManager>& t) {
  t.base<Behaviour>()
      .field("OnObjectiveAssigned", &ObjectiveManager::OnObjectiveAssigned)
      .field("OnObjectiveComplete", &ObjectiveManager::OnObjectiveComplete)
      .field("OnObjectiveCompleteWithDelay", &ObjectiveManager::OnObjectiveCompleteWithDelay)
      .field("objectiveTriggerEvents", &ObjectiveManager::objectiveTriggerEvents)
      .method("StartObjective", &ObjectiveManager::StartObjective)
      .method("ObjectiveCompleted", &ObjectiveManager::ObjectiveCompleted)
      .method("InvokeWithDelay", &ObjectiveManager::InvokeWithDelay);
}

void ObjectiveManager::OnEnable() { OnObjectiveAssigned.Invoke(); }

void ObjectiveManager::StartObjective() { OnObjectiveAssigned.Invoke(); }

void ObjectiveManager::ObjectiveCompleted() {
  if (!Present(OnObjectiveComplete)) return;
  OnObjectiveComplete.Invoke();
  Log("b_ok");
}

void ObjectiveManager::RequestDestroy() { Destroy(gameObject()); }

void ObjectiveManager::OnTriggerEnter(Collider& other) {
  // By index: a call may change the rules; those added now are seen from the next contact.
  const size_t n = objectiveTriggerEvents.size();
  for (size_t i = 0; i < n && i < objectiveTriggerEvents.size(); ++i) {
    const ObjectiveTrigger& rule = objectiveTriggerEvents[i];
    if (rule.checkTags) {
      if (!rule.TagInvolved(TagOf(other))) continue;
      if (rule.destroyThisOnTrigger) RequestDestroy();
      objectiveTriggerEvents[i].OnTriggerEnter.Invoke();
    } else {
      const bool destroy = rule.destroyThisOnTrigger;
      rule.OnTriggerEnter.Invoke();
      if (destroy) RequestDestroy();
    }
  }
}

void ObjectiveManager::OnTriggerStay(Collider& other) {
  const size_t n = objectiveTriggerEvents.size();
  for (size_t i = 0; i < n && i < objectiveTriggerEvents.size(); ++i)
    if (objectiveTriggerEvents[i].Counts(TagOf(other))) objectiveTriggerEvents[i].OnTriggerStay.Invoke();
}

void ObjectiveManager::OnTriggerExit(Collider& other) {
  const size_t n = objectiveTriggerEvents.size();
  for (size_t i = 0; i < n && i < objectiveTriggerEvents.size(); ++i)
    if (objectiveTriggerEvents[i].Counts(TagOf(other))) objectiveTriggerEvents[i].OnTriggerExit.Invoke();
}

void ObjectiveManager::InvokeWithDelay(float _delayTime) {
  if (!gameObject()->activeInHierarchy()) return;
  std::erase_if(delays_, [](const RoutineHandle& h) { return !h.IsRunning(); });
  // The routine is owned by this component: deactivating or destroying the object ends it.
  delays_.push_back(StartCoroutine(DelayedComplete(_delayTime)));
}

Routine ObjectiveManager::DelayedComplete(float seconds) {
  Log("DELAY");
  co_await WaitForSeconds{seconds};
  OnObjectiveCompleteWithDelay.Invoke();
}

int ObjectiveManager::pendingDelays() const {
  int n = 0;
  for (const RoutineHandle& h : delays_)
    if (h.IsRunning()) ++n;
  return n;
}

}  // namespace game

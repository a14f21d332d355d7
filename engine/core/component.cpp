/*
 * Answers a component's questions through its game object and passes enabling, coroutine and
 * invoke requests to the world. All of it goes through gameObject_, which is null until GameObject
 * attaches the component, so none of these calls may be made from a component's constructor.
 */
#include "engine/core/component.h"

#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }
bool Component::isActiveAndEnabled() const { return enabledSelf() && gameObject_->activeInHierarchy(); }

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // The flag is already stored at this point, so a change made while the object is inactive still
  // counts in isActiveAndEnabled once it becomes active.
  if (!gameObject()->activeInHierarchy() || IsDestroying()) return;
  if (value)
    world().EnableComponent(*this);
  else
    world().DisableComponent(*this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }
void Behaviour::StopCoroutine(RoutineHandle handle) { world().StopRoutine(handle); }
void Behaviour::StopAllCoroutines() { world().StopRoutinesOf(*this); }

void Behaviour::Invoke(std::string_view name, float seconds) { world().ScheduleInvoke(*this, name, seconds); }
void Behaviour::CancelInvoke() { world().CancelInvokes(*this, {}); }
void Behaviour::CancelInvoke(std::string_view name) {
  // The overload without a name passes the world an empty one, so an empty name here is dropped
  // instead of turning into that request.
  if (!name.empty()) world().CancelInvokes(*this, name);
}
bool Behaviour::IsInvoking() const { return world().HasInvoke(*this, {}); }
bool Behaviour::IsInvoking(std::string_view name) const { return !name.empty() && world().HasInvoke(*this, name); }

}  // namespace engine

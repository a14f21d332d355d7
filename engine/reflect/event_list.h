#pragma once
// EventList: a scene-configured list of calls (target object, component type, operation,
// optional constant) plus listeners that code adds at run time. Invoke runs the persistent
// calls in order, then the listeners.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/value.h"

namespace engine {

class GameObject;

struct EventCall {
  Ref<GameObject> target;
  std::string component;  // a registered type name, or "GameObject" for the object itself
  std::string method;
  Value argument;
};

class EventList {
 public:
  using ListenerId = uint64_t;

  std::vector<EventCall> calls;  // persistent bindings from data

  // Calls whose target is gone are skipped. Listeners added or removed while the list
  // runs take effect from the next Invoke.
  void Invoke() const;
  ListenerId AddListener(std::function<void()> listener);
  void RemoveListener(ListenerId id);
  void RemoveAllListeners();  // listeners only; the persistent calls stay
  size_t listenerCount() const { return listeners_.size(); }
  size_t GetPersistentEventCount() const { return calls.size(); }

 private:
  std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace engine

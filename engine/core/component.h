#pragma once
// Component: a piece of behaviour or data attached to a GameObject.
// Behaviour: a component that can be switched on and off (`enabled`).
// The world calls the lifecycle hooks in the order of the frame; game code overrides them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  World& world() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Whether the component itself is switched on; plain components always are.
  virtual bool enabledSelf() const { return true; }
  // Switched on and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool awakened() const { return awakened_; }
  bool started() const { return started_; }

  // Lifecycle hooks, in frame order. Awake runs once when the object first becomes active;
  // Start once before the first FixedUpdate or Update; OnDestroy once when destroyed.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool awakened_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledNotified_ = false;  // OnEnable ran without a matching OnDisable
  int routineCount_ = 0;
  int worldIndex_ = -1;  // place in the world's update list
};

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool enabledSelf() const override { return enabled_; }

  // Deferred routines owned by this component. A routine runs at once up to its first wait
  // and ends silently when this object is deactivated or destroyed. Disabling the component
  // does not stop its routines.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Calls the operation `name` (registered with the type) after `seconds` of scaled game time.
  void Invoke(std::string_view name, float seconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view name) const;

 private:
  bool enabled_ = true;
};

}  // namespace engine
// The component templates are defined in game_object.h, which every user of them includes.

#pragma once
// Component: a piece of behaviour or data attached to a GameObject.
// Behaviour: a component that can be switched on and off (`enabled`).
// The world calls the lifecycle hooks in the order of the frame; game code overrides them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class FramePass;

// The per-frame hooks the world calls in passes of their own.
enum FramePassBit : uint8_t {
  kFixedUpdatePass = 1,
  kUpdatePass = 2,
  kLateUpdatePass = 4,
  kAllFramePasses = 7,
};

// Makes a component that the world calls only in the passes whose hooks its type overrides.
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args);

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
  // Increases with every object and component a world makes: the order a scan meets them.
  uint64_t creationOrder() const { return creationOrder_; }
  // The FramePassBit hooks the world calls on it (all of them for one not made by MakeComponent).
  uint8_t framePasses() const { return framePasses_; }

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
  friend class FramePass;
  friend class ObjectStore;
  friend class RoutineScheduler;
  template <class T, class... Args>
  friend std::unique_ptr<T> MakeComponent(Args&&... args);
  GameObject* gameObject_ = nullptr;
  bool awakened_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledNotified_ = false;  // OnEnable ran without a matching OnDisable
  uint8_t framePasses_ = kAllFramePasses;
  int routineCount_ = 0;
  int passSlot_[3] = {-1, -1, -1};  // place in each of the world's frame passes
  uint64_t creationOrder_ = 0;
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

template <class T>
constexpr uint8_t FramePassesOf() {
  uint8_t passes = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) passes |= kFixedUpdatePass;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) passes |= kUpdatePass;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) passes |= kLateUpdatePass;
  return passes;
}

template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  static_cast<Component&>(*c).framePasses_ = FramePassesOf<T>();
  return c;
}

}  // namespace engine
// The component templates are defined in game_object.h, which every user of them includes.

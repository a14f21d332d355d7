#pragma once
// GameObject: a named thing in a scene with a Transform and a list of components.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class World;
struct Scene;
class GameObject;

// A game object's tag. It reads like a string; assigning one keeps the world's index of
// objects by tag up to date, so looking an object up by tag needs no search.
class GameObjectTag {
 public:
  GameObjectTag& operator=(std::string value);
  GameObjectTag& operator=(const char* value) { return *this = std::string(value); }
  GameObjectTag(const GameObjectTag&) = delete;
  GameObjectTag& operator=(const GameObjectTag& other) { return *this = other.value_; }

  const std::string& str() const { return value_; }
  operator const std::string&() const { return value_; }  // NOLINT: reads as the string it holds
  bool empty() const { return value_.empty(); }
  friend bool operator==(const GameObjectTag& a, std::string_view b) { return a.value_ == b; }
  friend std::ostream& operator<<(std::ostream& out, const GameObjectTag& t) { return out << t.value_; }

 private:
  friend class GameObject;
  explicit GameObjectTag(GameObject& owner) : owner_(owner) {}
  GameObject& owner_;
  std::string value_ = "Untagged";
};

// A game object's layer, 0..31. It reads like an int; assigning one tells a watched transform
// of the object (Transform::Watch) that it changed.
class GameObjectLayer {
 public:
  GameObjectLayer& operator=(int value);
  GameObjectLayer(const GameObjectLayer&) = delete;
  GameObjectLayer& operator=(const GameObjectLayer& other) { return *this = other.value_; }
  operator int() const { return value_; }  // NOLINT: reads as the number it holds

 private:
  friend class GameObject;
  explicit GameObjectLayer(GameObject& owner) : owner_(owner) {}
  GameObject& owner_;
  int value_ = 0;
};

class GameObject final : public Object {
 public:
  // Creates an active object in the active scene of the current world.
  static GameObject* Create(std::string name = "GameObject");

  ~GameObject() override;

  std::string name;
  GameObjectTag tag{*this};
  GameObjectLayer layer{*this};  // 0..31

  Transform* transform() const { return transform_; }
  World& world() const { return *world_; }
  // Increases with every object and component a world makes: the order a scan meets them.
  uint64_t creationOrder() const { return creationOrder_; }
  int sceneHandle() const { return scene_; }
  Scene* scene() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activation runs Awake (first time) and OnEnable down the hierarchy; deactivation runs
  // OnDisable and ends the routines of the object's components.
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = MakeComponent<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AddComponent(std::unique_ptr<Component>(std::move(owned)));
    return raw;
  }
  // Takes ownership; runs Awake and OnEnable at once when the object is active.
  Component* AddComponent(std::unique_ptr<Component> component);

  // Components in the order they were added; the Transform is first.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Bumped whenever a component is added, so a system can keep what it learnt from the list
  // (physics: whether anything listens for contacts) until the list grows.
  uint64_t componentsVersion() const { return componentsVersion_; }
  // Components added to any object so far: while it stands still, no list has grown.
  static uint64_t ComponentAdditions();

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->IsDestroying())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->IsDestroying())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first. Inactive ones are skipped unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (T* t = GetComponent<T>()) return t;
    for (size_t i = 0; i < transform_->childCount(); ++i)
      if (T* t = transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then its parents up to the root.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (Transform* t = transform_; t; t = t->parent()) {
      GameObject* go = t->gameObject();
      if (!includeInactive && !go->activeInHierarchy_) continue;
      if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
  }

  // Looks an object up by its tag among the active objects of the loaded scenes.
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  // Finds an active object by name, or by a path of names "a/b/c" from a root.
  static GameObject* Find(std::string_view nameOrPath);

 private:
  friend class World;
  friend class ObjectStore;
  friend class Transform;
  friend class GameObjectTag;
  friend class GameObjectLayer;
  GameObject(World& world, std::string name, int scene);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
      for (T* t : GetComponents<T>()) out.push_back(t);
    for (size_t i = 0; i < transform_->childCount(); ++i)
      transform_->GetChild(i)->gameObject()->CollectInChildren<T>(out, includeInactive);
  }
  bool ComputeActiveInHierarchy() const;

  World* world_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  int scene_ = 0;
  int worldIndex_ = -1;
  uint64_t creationOrder_ = 0;
  uint64_t componentsVersion_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool constructing_ = false;  // being built from data: no callbacks until finished
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine

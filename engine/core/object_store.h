#pragma once
// ObjectStore: the world's game objects, owned, in creation order, and the counter that gives
// every object and component its creation order (the order a scan meets them). An object taken
// out leaves a hole until Compact at the end of the frame, so positions hold while a frame runs.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

class ObjectStore {
 public:
  ObjectStore() = default;
  ObjectStore(const ObjectStore&) = delete;
  ObjectStore& operator=(const ObjectStore&) = delete;

  GameObject* Add(std::unique_ptr<GameObject> object);  // gives it and its transform their order
  void Delete(GameObject& object);                      // leaves a hole
  bool Holds(const GameObject& object) const;
  uint64_t NextCreationOrder() { return nextCreationOrder_++; }

  // f(GameObject*) on every live object in creation order; f must not add or delete objects.
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& go : objects_)
      if (go) f(go.get());
  }
  std::vector<GameObject*> All() const;
  std::vector<GameObject*> Roots(int sceneHandle) const;

  bool Compact();  // closes the holes; true when there were any
  void Clear();    // deletes every object, the newest first

 private:
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null holes until Compact
  uint64_t nextCreationOrder_ = 1;
  bool holes_ = false;
};

}  // namespace engine

/*
 * Owns the game objects in a vector whose positions are mirrored in each object's worldIndex_.
 * That index lets Delete and Holds work without a search, so it must match the vector at all
 * times. Delete therefore leaves a gap, and Compact closes gaps and renumbers together.
 */
#include "engine/core/object_store.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

GameObject* ObjectStore::Add(std::unique_ptr<GameObject> object) {
  GameObject* raw = object.get();
  raw->worldIndex_ = static_cast<int>(objects_.size());
  // The object draws its number before its transform: in a new store the first object gets 1 and
  // its transform 2.
  raw->creationOrder_ = NextCreationOrder();
  raw->transform_->creationOrder_ = NextCreationOrder();
  objects_.push_back(std::move(object));
  return raw;
}

void ObjectStore::Delete(GameObject& object) {
  objects_[static_cast<size_t>(object.worldIndex_)].reset();
  holes_ = true;
}

bool ObjectStore::Holds(const GameObject& object) const {
  // The range is checked before indexing, since worldIndex_ is -1 until Add; the pointer
  // comparison then rejects an object whose index matches a position in a different store.
  return object.worldIndex_ >= 0 && static_cast<size_t>(object.worldIndex_) < objects_.size() &&
         objects_[static_cast<size_t>(object.worldIndex_)].get() == &object;
}

std::vector<GameObject*> ObjectStore::All() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  ForEach([&](GameObject* go) { out.push_back(go); });
  return out;
}

std::vector<GameObject*> ObjectStore::Roots(int sceneHandle) const {
  std::vector<GameObject*> out;
  ForEach([&](GameObject* go) {
    if (go->sceneHandle() == sceneHandle && !go->transform()->parent()) out.push_back(go);
  });
  return out;
}

bool ObjectStore::Compact() {
  if (!holes_) return false;
  std::erase(objects_, nullptr);
  // With A, a gap and C, C moves from position 2 to 1 and its index has to follow.
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = static_cast<int>(i);
  holes_ = false;
  return true;
}

void ObjectStore::Clear() {
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
  // The creation counter is not reset, so objects added after a Clear still get higher numbers
  // than earlier ones.
  objects_.clear();
  holes_ = false;
}

}  // namespace engine

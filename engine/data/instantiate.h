#pragma once
// Instantiate: fresh copies of templates (data files) and of live objects. References inside
// the copy point into the copy; references to anything outside stay as they were.
// The copy becomes active (Awake, OnEnable) before Instantiate returns.
#include <string>

#include "engine/core/world.h"
#include "engine/reflect/asset.h"
#include "engine/reflect/type_registry.h"

namespace engine {

// An object template: a content file holding one root object.
struct Template {
  std::string path;
};

GameObject* Instantiate(const AssetRef<Template>& original, Transform* parent = nullptr);
GameObject* Instantiate(const AssetRef<Template>& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);

// Copies the component's object and returns the matching component of the copy.
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(T* original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr) {
  if (!original) return nullptr;
  GameObject* src = original->gameObject();
  size_t index = 0;
  while (src->components()[index].get() != original) ++index;
  GameObject* copy = Instantiate(src, position, rotation, parent);
  return copy ? dynamic_cast<T*>(copy->components()[index].get()) : nullptr;
}

// The JSON form of a live object and its children, as a document of one root.
// External references are kept as live handles, so the result is for copying, not saving.
Json SerializeForCopy(GameObject* root);

// The loader for AssetRef<Template> fields; called once at start-up.
void RegisterDataTypes();

}  // namespace engine

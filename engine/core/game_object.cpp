/*
 * Builds game objects around a transform and passes changes to them on to the world. Setters for
 * the active flag, tag and layer return early when the value is unchanged; otherwise they store it
 * first and then notify, so the receiver sees the new state. The static lookups work on the
 * current world.
 */
#include "engine/core/game_object.h"

#include "engine/core/checks.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string n, int scene) : name(std::move(n)), world_(&world), scene_(scene) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  transform_->gameObject_ = this;
  // Pushed directly instead of through AddComponent, so neither addition counter rises and the
  // world isn't told of a component here.
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Components go in reverse order of addition; the transform last.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name) { return World::Current().CreateGameObject(std::move(name)); }

Scene* GameObject::scene() const { return world_->FindScene(scene_); }

// Uses the parent's cached activeInHierarchy_ instead of climbing to the root, so a parent has to
// be refreshed before its children. An object with no parent depends on its own flags alone.
bool GameObject::ComputeActiveInHierarchy() const {
  if (!activeSelf_ || constructing_ || IsDestroying()) return false;
  Transform* p = transform_->parent();
  return p ? p->gameObject()->activeInHierarchy_ : true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  world_->RefreshActive(*this);
}

namespace {
uint64_t componentAdditions = 0;
}  // namespace

uint64_t GameObject::ComponentAdditions() { return componentAdditions; }

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  SKYHOOK_CHECK(!c->gameObject_, "a component added to a second object");
  // The owner is set, the component stored and both counters raised before the world hears of it,
  // so code the world runs from here already finds the component on its object.
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  ++componentsVersion_;
  ++componentAdditions;
  world_->RegisterComponent(c);
  world_->OnComponentAdded(*this, *c);
  return c;
}

GameObjectTag& GameObjectTag::operator=(std::string value) {
  if (value == value_) return *this;
  // The world needs the old tag as well, because the index files objects under the tag's text and
  // value_ is about to change.
  std::string old = std::move(value_);
  value_ = std::move(value);
  owner_.world_->RetagObject(owner_, old);
  return *this;
}

GameObjectLayer& GameObjectLayer::operator=(int value) {
  if (value == value_) return *this;
  value_ = value;
  if (Transform* t = owner_.transform_; t && t->watched()) t->NoteChanged();
  return *this;
}

GameObject* GameObject::FindWithTag(std::string_view tag) { return World::Current().FindWithTag(tag); }

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return World::Current().FindGameObjectsWithTag(tag);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  // For "a/b/c" first is "a", shorter than the whole, so this is a path and "b/c" is left for
  // Transform::Find. Without a slash the two sizes match and the text is compared as a plain name,
  // at any depth.
  std::string_view first = nameOrPath.substr(0, nameOrPath.find('/'));
  bool isPath = first.size() != nameOrPath.size();
  for (GameObject* go : World::Current().AllGameObjects()) {
    if (!go->activeInHierarchy()) continue;
    if (!isPath) {
      if (go->name == nameOrPath) return go;
    } else if (!go->transform()->parent() && go->name == first) {
      // A root that matches but lacks the rest of the path, or leads to an inactive object,
      // doesn't end the search; another root of the same name may still succeed.
      Transform* t = go->transform()->Find(nameOrPath.substr(first.size() + 1));
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
  }
  return nullptr;
}

}  // namespace engine

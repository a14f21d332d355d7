/*
 * Maintains sorted lists of components by looked-up type and of objects by tag. MakeTypeList scans
 * the store once to fill a new list, after which AddComponent and RemoveComponent keep it current.
 * Removal leaves cleared entries behind until Compact drops them.
 */
#include "engine/core/object_index.h"

#include "engine/core/game_object.h"
#include "engine/core/object_store.h"

namespace engine {

namespace {
ScanOrder OrderOf(const Component& c) { return {c.gameObject()->creationOrder(), c.creationOrder()}; }
}  // namespace

ObjectIndex::ComponentList* ObjectIndex::FindTypeList(std::type_index type) {
  auto it = types_.find(type);
  return it == types_.end() ? nullptr : &it->second->list;
}

ObjectIndex::ComponentList& ObjectIndex::MakeTypeList(std::type_index type, TypeTest test, const ObjectStore& store) {
  auto& slot = types_[type];
  // A type already known returns its list untouched, so the store is scanned once per type until
  // Clear.
  if (slot) return slot->list;
  slot = std::make_unique<TypeList>(TypeList{test, {}});
  typeOrder_.push_back(slot.get());
  ComponentList& list = slot->list;
  // Inactive objects are included too, so filtering by state is left to whoever walks the list.
  store.ForEach([&](GameObject* go) {
    for (const auto& c : go->components())
      if (test(c.get())) list.Insert(c.get(), OrderOf(*c));
  });
  return list;
}

void ObjectIndex::AddComponent(Component& c) {
  for (TypeList* t : typeOrder_)
    if (t->test(&c)) t->list.Insert(&c, OrderOf(c));
}

void ObjectIndex::RemoveComponent(Component& c) {
  // The key is computed from the owner's and the component's creation orders, so the component
  // must still be attached to its object, with both numbers unchanged since insertion. No type
  // test is needed: a list without the component is left as it was.
  const ScanOrder key = OrderOf(c);
  for (TypeList* t : typeOrder_) t->list.Remove(&c, key);
}

void ObjectIndex::AddTagged(GameObject& go) { MakeTagList(go.tag.str()).Insert(&go, go.creationOrder()); }

ObjectIndex::ObjectList& ObjectIndex::MakeTagList(std::string_view tag) {
  auto it = tags_.find(std::string(tag));
  if (it == tags_.end()) it = tags_.emplace(std::string(tag), std::make_unique<ObjectList>()).first;
  return *it->second;
}

// The tag is passed in because go.tag may already hold the new one, as it does when GameObjectTag
// assigns.
void ObjectIndex::RemoveTagged(GameObject& go, const std::string& tag) {
  auto it = tags_.find(tag);
  if (it != tags_.end()) it->second->Remove(&go, go.creationOrder());
}

// Null means no list was ever made for this tag since the last Clear; a tag whose objects have all
// left keeps its list.
const ObjectIndex::ObjectList* ObjectIndex::TagList(std::string_view tag) const {
  auto it = tags_.find(std::string(tag));
  return it == tags_.end() ? nullptr : it->second.get();
}

void ObjectIndex::Compact() {
  for (TypeList* t : typeOrder_) t->list.Compact();
  for (auto& [tag, list] : tags_) list->Compact();
}

void ObjectIndex::Clear() {
  types_.clear();
  typeOrder_.clear();
  tags_.clear();
}

}  // namespace engine

#pragma once
// The world's indexes: components by the type they are looked up as, and game objects by tag.
// Each list is kept in the order a scan of the world would meet its entries (objects in
// creation order, then each object's components in the order they were added), so a lookup
// returns exactly what that scan returns, without a type test per object.
//
// A list for a type is made the first time someone looks that type up and is kept up to date
// from then on: a component added later is tested once against every list, when it is added.
// Interfaces that are not components themselves (the damage contract) work the same way.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/checks.h"

namespace engine {

class Component;
class GameObject;
class ObjectStore;

// A list sorted by a key, where removal only clears an entry (the key stays, so lookups by
// key keep working) and cleared entries go at the next Compact.
template <class T, class Key>
class OrderedList {
 public:
  struct Entry {
    T* item;
    Key key;
  };

  void Insert(T* item, const Key& key) {
    SKYHOOK_CHECK(walkers_ == 0, "an index changed while it is walked");
    auto at = std::upper_bound(entries_.begin(), entries_.end(), key,
                               [](const Key& k, const Entry& e) { return k < e.key; });
    entries_.insert(at, Entry{item, key});
  }
  void Remove(const T* item, const Key& key) {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const Entry& e, const Key& k) { return e.key < k; });
    for (; at != entries_.end() && !(key < at->key); ++at)
      if (at->item == item) {
        at->item = nullptr;
        holes_ = true;
        return;
      }
  }
  void Compact() {
    if (!holes_) return;
    SKYHOOK_CHECK(walkers_ == 0, "an index changed while it is walked");
    std::erase_if(entries_, [](const Entry& e) { return e.item == nullptr; });
    holes_ = false;
  }
  // Calls f(item) on each live entry in order until f returns true.
  template <class F>
  void Walk(F&& f) const {
    WalkGuard walk(walkers_);
    for (const Entry& e : entries_)
      if (e.item && f(e.item)) return;
  }
  size_t size() const { return entries_.size(); }

 private:
  std::vector<Entry> entries_;
  bool holes_ = false;
  mutable int walkers_ = 0;
};

// (the object's creation order, the component's creation order): the order of a scan.
struct ScanOrder {
  uint64_t object = 0;
  uint64_t component = 0;
  bool operator<(const ScanOrder& o) const { return object != o.object ? object < o.object : component < o.component; }
};

// The objects carrying one tag, active or not, in creation order.
using TaggedObjects = OrderedList<GameObject, uint64_t>;

class ObjectIndex {
 public:
  using TypeTest = bool (*)(Component*);
  using ComponentList = OrderedList<Component, ScanOrder>;
  using ObjectList = TaggedObjects;

  // The list for `type`, or null when nobody has looked it up yet.
  ComponentList* FindTypeList(std::type_index type);
  // Makes the list for `type`, filled with what the store holds so far; kept up to date after.
  ComponentList& MakeTypeList(std::type_index type, TypeTest test, const ObjectStore& store);

  void AddComponent(Component& c);     // into every list whose type it is
  void RemoveComponent(Component& c);  // from every list

  void AddTagged(GameObject& go);
  void RemoveTagged(GameObject& go, const std::string& tag);
  const ObjectList* TagList(std::string_view tag) const;
  ObjectList& MakeTagList(std::string_view tag);  // the list for `tag`, made empty if need be

  void Compact();
  void Clear();

 private:
  struct TypeList {
    TypeTest test;
    ComponentList list;
  };
  std::unordered_map<std::type_index, std::unique_ptr<TypeList>> types_;
  std::vector<TypeList*> typeOrder_;  // in the order they were made
  std::unordered_map<std::string, std::unique_ptr<ObjectList>> tags_;
};

}  // namespace engine

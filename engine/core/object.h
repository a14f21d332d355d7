#pragma once
// Object: the base of everything a scene holds (game objects and components).
// Ref<T>: the one way to keep hold of an object across frames; it reads as empty once
// the object is gone. A Ref is a slot index plus a generation, so a reused slot never
// resurrects an old handle.
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/checks.h"

namespace engine {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }
  // Unique for the life of the process; never reused.
  int64_t GetInstanceID() const { return instanceId_; }
  // True from the moment Destroy was requested until the object is gone.
  bool IsDestroying() const { return destroying_; }

 private:
  friend class World;
  uint32_t slot_;
  uint32_t generation_;
  int64_t instanceId_;
  bool destroying_ = false;
};

// The table of live objects that Ref resolves through.
class ObjectTable {
 public:
  static Object* Lookup(uint32_t slot, uint32_t generation);
  static size_t LiveCount();

 private:
  friend class Object;
  static void Register(Object* object, uint32_t& slot, uint32_t& generation);
  static void Unregister(uint32_t slot);
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {  // NOLINT: implicit on purpose, `Ref<Rigidbody> rb = GetComponent<Rigidbody>();`
    if (object) {
      const Object* o = object;
      slot_ = o->slot();
      generation_ = o->generation();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  // Builds a Ref from any object, empty when it is not a T.
  static Ref FromObject(Object* object) { return Ref(dynamic_cast<T*>(object)); }

  T* get() const {
    if (generation_ == 0) return nullptr;
    Object* o = ObjectTable::Lookup(slot_, generation_);
    // The handle was made from a T, and slot + generation name exactly that object.
    return static_cast<T*>(o);
  }
  // Reaching through a handle needs its object: one that went (its slot perhaps taken by
  // another object since) or a handle never set is a programmer error; test the Ref first.
  T* operator->() const { return Reached(); }
  T& operator*() const { return *Reached(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator!() const { return get() == nullptr; }

  // Two refs are equal when they name the same object; all empty refs are equal.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(AsObject()) == static_cast<const void*>(other.AsObject());
  }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  Object* AsObject() const {
    if (generation_ == 0) return nullptr;
    return ObjectTable::Lookup(slot_, generation_);
  }
  void Reset() { slot_ = generation_ = 0; }

 private:
  T* Reached() const {
    T* object = get();
    SKYHOOK_CHECK(object || generation_ == 0, "a handle used after its object was destroyed (its slot may hold another now)");
    SKYHOOK_CHECK(object, "an empty handle used");
    return object;
  }

  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine

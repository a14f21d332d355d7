/*
 * Gives each Object a numbered slot and a generation for as long as it lives. The constructor
 * registers and the destructor unregisters, while Lookup turns a slot and generation back into a
 * pointer, or null once that object has gone. Freed slots are reused, so the generation is what
 * tells successive occupants apart.
 */
#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 0;
};

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<uint32_t> free;
  size_t live = 0;
  int64_t nextId = 1;
};

// A function-local static is built on first use, so an Object constructed during static
// initialisation still finds a working table.
Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

Object::Object() : instanceId_(TheTable().nextId++) { ObjectTable::Register(this, slot_, generation_); }

Object::~Object() { ObjectTable::Unregister(slot_); }

Object* ObjectTable::Lookup(uint32_t slot, uint32_t generation) {
  Table& t = TheTable();
  if (slot == 0 || slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

size_t ObjectTable::LiveCount() { return TheTable().live; }

void ObjectTable::Register(Object* object, uint32_t& slot, uint32_t& generation) {
  Table& t = TheTable();
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    slot = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  Slot& s = t.slots[slot];
  s.object = object;
  // The generation moves on both here and in Unregister: a slot's first object gets 1, its removal
  // makes that 2, and the next object gets 3, so a handle holding 1 keeps missing. Wrapping to 0
  // is skipped.
  if (++s.generation == 0) s.generation = 1;  // generation 0 means "empty"
  generation = s.generation;
  ++t.live;
}

void ObjectTable::Unregister(uint32_t slot) {
  Table& t = TheTable();
  SKYHOOK_CHECK(slot < t.slots.size() && t.slots[slot].object, "an object left the table of live objects twice");
  t.slots[slot].object = nullptr;
  ++t.slots[slot].generation;  // every old handle now misses
  if (t.slots[slot].generation == 0) t.slots[slot].generation = 1;
  t.free.push_back(slot);
  --t.live;
}

}  // namespace engine

/*
 * Gives each Object a slot in one shared table and frees it on destruction. Slots are reused, but
 * under a new generation, so an old id no longer matches in Object::Find.
 */
#include "engine/core/Object.h"

#include <vector>

namespace tw {
namespace {
using Slot = detail::ObjectSlot;
struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays unused so that {0, 0} is null everywhere
  std::vector<uint32_t> free;
  size_t live = 0;
};
Table& T() {
  static Table t;
  return t;
}
ObjectId Allocate(Object* o) {
  Table& t = T();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
    // Growth may move the array, so the pointer and count that Object::Find reads are refreshed at
    // once.
    detail::gObjectSlots = t.slots.data();
    detail::gObjectSlotCount = t.slots.size();
  }
  t.slots[index].object = o;
  ++t.live;
  return {index, t.slots[index].generation};
}
}  // namespace

Object::Object() : id_(Allocate(this)) {}
Object::Object(const Object&) : id_(Allocate(this)) {}

Object::~Object() {
  Table& t = T();
  Slot& s = t.slots[id_.index];
  s.object = nullptr;
  // Slot 5 first gives {5, 1}, and {5, 2} after one release. A wrap to 0 is skipped because that
  // marks the null id.
  if (++s.generation == 0) s.generation = 1;
  t.free.push_back(id_.index);
  --t.live;
}

size_t Object::LiveCount() { return T().live; }

}  // namespace tw

// Every game object and component is an Object with a generational id, so that a
// Ref to something destroyed tests empty instead of dangling.
#pragma once
#include <cstdint>
#include <string>

namespace tw {

class Object;

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is the null id
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(ObjectId a, ObjectId b) { return a.index == b.index && a.generation == b.generation; }
  friend bool operator<(ObjectId a, ObjectId b) {
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
  }
};

class Object {
 public:
  Object();
  // A copy is a new object with an id of its own.
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  ObjectId Id() const { return id_; }
  // Looks an id up; null when the object is gone. Every Ref::Get comes here, so it
  // reads the slot table in place.
  static Object* Find(ObjectId id);
  // Objects alive right now (for leak checks in tests).
  static size_t LiveCount();

 private:
  ObjectId id_;
};

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// The id table's slots as they are now (Object.cpp moves them when the table grows).
inline const ObjectSlot* gObjectSlots = nullptr;
inline size_t gObjectSlotCount = 0;
}  // namespace detail

inline Object* Object::Find(ObjectId id) {
  if (!id || id.index >= detail::gObjectSlotCount) return nullptr;
  const detail::ObjectSlot& s = detail::gObjectSlots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace tw

template <>
struct std::hash<tw::ObjectId> {
  size_t operator()(tw::ObjectId id) const noexcept { return (size_t(id.generation) << 32) ^ id.index; }
};

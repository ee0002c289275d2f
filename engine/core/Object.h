// Every game object and component is an Object with a generational id, so that a
// Ref to something destroyed tests empty instead of dangling.
#pragma once
#include <cstdint>
#include <string>

namespace tw {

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
  // Looks an id up; null when the object is gone.
  static Object* Find(ObjectId id);
  // Objects alive right now (for leak checks in tests).
  static size_t LiveCount();

 private:
  ObjectId id_;
};

}  // namespace tw

template <>
struct std::hash<tw::ObjectId> {
  size_t operator()(tw::ObjectId id) const noexcept { return (size_t(id.generation) << 32) ^ id.index; }
};

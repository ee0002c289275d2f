// Ref<T>: the only way to hold another object across frames. It tests empty once
// the object is destroyed; Get() is valid for the duration of one call.
#pragma once
#include <type_traits>

#include "engine/core/Object.h"

namespace tw {

class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(ObjectId id) : id_(id) {}
  ObjectId Id() const { return id_; }
  void SetId(ObjectId id) { id_ = id; }
  Object* GetObject() const { return Object::Find(id_); }
  explicit operator bool() const { return GetObject() != nullptr; }
  void Reset() { id_ = {}; }

 protected:
  ObjectId id_;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : RefBase(p ? static_cast<const Object*>(p)->Id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : RefBase(other.Id()) {}

  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // A Ref to another type of the same object, empty if the object is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(GetObject()));
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
};

template <class T>
Ref<T> MakeRef(T* p) {
  return Ref<T>(p);
}

}  // namespace tw

template <class T>
struct std::hash<tw::Ref<T>> {
  size_t operator()(const tw::Ref<T>& r) const noexcept { return std::hash<tw::ObjectId>()(r.Id()); }
};

// Field reflection for components: each component lists its authored fields once,
// and the content loader, the template copier (reference remapping) and tools walk
// them through a FieldVisitor.
//
//   void Reflect(FieldVisitor& v) override {
//     Base::Reflect(v);
//     Field(v, "baseHealth", baseHealth);
//     Field(v, "next", next);                 // Ref<Waypoint>
//     Field(v, "priority", priority);         // an enum with EnumNames<Priority>
//     Field(v, "levels", levels);             // std::vector of anything here
//   }
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Ref.h"

namespace tw {

// RGBA in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
};

enum FieldFlags : uint32_t {
  kFieldNone = 0,
  kFieldRequired = 1,  // content must set it
};

// Type-erased description of a reference field's target type.
struct RefType {
  const char* name;
  bool (*accepts)(const Object*);
};
template <class T>
const RefType& RefTypeOf() {
  static const RefType t{typeid(T).name(), [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; }};
  return t;
}

class FieldVisitor;

// Access to a std::vector field without knowing its element type.
class ArrayAccess {
 public:
  virtual ~ArrayAccess() = default;
  virtual size_t Size() const = 0;
  virtual void Resize(size_t n) = 0;
  // Visits element i as a field named by `name` (the loader passes the JSON index).
  virtual void VisitElement(FieldVisitor& v, size_t i, const char* name) = 0;
};

// Access to a nested struct with its own Reflect(FieldVisitor&).
class StructAccess {
 public:
  virtual ~StructAccess() = default;
  virtual void VisitFields(FieldVisitor& v) = 0;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(const char* name, int& v, uint32_t flags) = 0;
  virtual void Visit(const char* name, float& v, uint32_t flags) = 0;
  virtual void Visit(const char* name, bool& v, uint32_t flags) = 0;
  virtual void Visit(const char* name, std::string& v, uint32_t flags) = 0;
  virtual void Visit(const char* name, glm::vec2& v, uint32_t flags) = 0;
  virtual void Visit(const char* name, glm::vec3& v, uint32_t flags) = 0;
  virtual void Visit(const char* name, Color& v, uint32_t flags) = 0;
  virtual void Visit(const char* name, LayerMask& v, uint32_t flags) = 0;
  virtual void VisitEnum(const char* name, int& v, std::span<const char* const> names, uint32_t flags) = 0;
  virtual void VisitRef(const char* name, RefBase& r, const RefType& type, uint32_t flags) = 0;
  virtual void VisitArray(const char* name, ArrayAccess& a, uint32_t flags) = 0;
  virtual void VisitStruct(const char* name, StructAccess& s, uint32_t flags) = 0;
};

// A visitor that ignores everything but what it overrides.
class FieldVisitorBase : public FieldVisitor {
 public:
  void Visit(const char*, int&, uint32_t) override {}
  void Visit(const char*, float&, uint32_t) override {}
  void Visit(const char*, bool&, uint32_t) override {}
  void Visit(const char*, std::string&, uint32_t) override {}
  void Visit(const char*, glm::vec2&, uint32_t) override {}
  void Visit(const char*, glm::vec3&, uint32_t) override {}
  void Visit(const char*, Color&, uint32_t) override {}
  void Visit(const char*, LayerMask&, uint32_t) override {}
  void VisitEnum(const char*, int&, std::span<const char* const>, uint32_t) override {}
  void VisitRef(const char*, RefBase&, const RefType&, uint32_t) override {}
  void VisitArray(const char*, ArrayAccess& a, uint32_t) override;
  void VisitStruct(const char*, StructAccess& s, uint32_t) override { s.VisitFields(*this); }
};

// Enums opt in by specialising EnumNames with their value names in value order.
template <class E>
struct EnumNames;  // static std::span<const char* const> Get();

template <class T>
concept HasReflect = requires(T t, FieldVisitor& v) { t.Reflect(v); };
template <class T>
concept IsRef = std::is_base_of_v<RefBase, T>;
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
void Field(FieldVisitor& v, const char* name, T& value, uint32_t flags = kFieldNone);

template <class T>
class VectorAccess final : public ArrayAccess {
 public:
  explicit VectorAccess(std::vector<T>& vec) : vec_(vec) {}
  size_t Size() const override { return vec_.size(); }
  void Resize(size_t n) override { vec_.resize(n); }
  void VisitElement(FieldVisitor& v, size_t i, const char* name) override {
    if constexpr (std::is_same_v<T, bool>) {
      bool b = vec_[i];
      Field(v, name, b);
      vec_[i] = b;
    } else {
      Field(v, name, vec_[i]);
    }
  }

 private:
  std::vector<T>& vec_;
};

template <class T>
class StructAccessOf final : public StructAccess {
 public:
  explicit StructAccessOf(T& s) : s_(s) {}
  void VisitFields(FieldVisitor& v) override { s_.Reflect(v); }

 private:
  T& s_;
};

template <class T>
void Field(FieldVisitor& v, const char* name, T& value, uint32_t flags) {
  if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                std::is_same_v<T, std::string> || std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                std::is_same_v<T, Color> || std::is_same_v<T, LayerMask>) {
    v.Visit(name, value, flags);
  } else if constexpr (std::is_enum_v<T>) {
    int i = static_cast<int>(value);
    v.VisitEnum(name, i, EnumNames<T>::Get(), flags);
    value = static_cast<T>(i);
  } else if constexpr (IsRef<T>) {
    using Target = std::remove_pointer_t<decltype(value.Get())>;
    v.VisitRef(name, value, RefTypeOf<Target>(), flags);
  } else if constexpr (IsVector<T>::value) {
    VectorAccess<typename T::value_type> access(value);
    v.VisitArray(name, access, flags);
  } else if constexpr (HasReflect<T>) {
    StructAccessOf<T> access(value);
    v.VisitStruct(name, access, flags);
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be reflected");
  }
}

inline void FieldVisitorBase::VisitArray(const char*, ArrayAccess& a, uint32_t) {
  for (size_t i = 0; i < a.Size(); ++i) a.VisitElement(*this, i, "");
}

}  // namespace tw

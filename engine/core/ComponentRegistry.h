// Component types by name, so that content files can name them. Each library offers
// a Register...Components() function that the programs call at start-up; nothing
// registers itself from a static initialiser (static libraries would drop it).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tw {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  template <class T>
  static void Register() {
    T probe;
    Add(probe.TypeName(), [] { return std::make_unique<T>(); });
  }
  static void Add(const std::string& name, Factory factory);
  // Null when no type has this name.
  static std::unique_ptr<Component> Create(const std::string& name);
  static bool Has(const std::string& name);
  static std::vector<std::string> Names();
};

}  // namespace tw

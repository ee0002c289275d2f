/*
 * Keeps a map from type name to factory and builds components from it on request.
 */
#include "engine/core/ComponentRegistry.h"

namespace tw {
namespace {
// Built on first use, so the map exists even if Add is called while other statics are being
// initialised.
std::map<std::string, ComponentRegistry::Factory>& Table() {
  static std::map<std::string, ComponentRegistry::Factory> t;
  return t;
}
}  // namespace

// Adding a name again replaces its factory.
void ComponentRegistry::Add(const std::string& name, Factory factory) { Table()[name] = std::move(factory); }

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) { return Table().count(name) != 0; }

// Sorted by name, since std::map iterates in key order.
std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (const auto& [k, v] : Table()) out.push_back(k);
  return out;
}

}  // namespace tw

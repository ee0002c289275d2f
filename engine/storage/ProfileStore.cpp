// The typed reads shared by every profile store.
#include "engine/storage/ProfileStore.h"

namespace tw {

int ProfileStore::GetInt(std::string_view key, int defaultValue) {
  const auto value = Read(key);
  if (const auto* i = value ? std::get_if<int32_t>(&*value) : nullptr) return *i;
  return defaultValue;
}

float ProfileStore::GetFloat(std::string_view key, float defaultValue) {
  const auto value = Read(key);
  if (const auto* f = value ? std::get_if<float>(&*value) : nullptr) return *f;
  return defaultValue;
}

}  // namespace tw

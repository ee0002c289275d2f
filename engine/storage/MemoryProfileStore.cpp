// The in-memory profile: an ordered map, so that tools listing it see a stable order.
#include "engine/storage/MemoryProfileStore.h"

namespace tw {

std::optional<ProfileValue> MemoryProfileStore::Read(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool MemoryProfileStore::Write(std::string_view key, ProfileValue value) {
  const auto it = values_.find(key);
  if (it != values_.end())
    it->second = value;
  else
    values_.emplace(std::string(key), value);
  return true;
}

bool MemoryProfileStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  return true;
}

bool MemoryProfileStore::DeleteAll() {
  values_.clear();
  return true;
}

}  // namespace tw

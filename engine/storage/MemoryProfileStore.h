// MemoryProfileStore: a profile that lives only as long as the process. Tests, `--fresh`
// sim runs, and the game itself when the profile file cannot be used.
#pragma once
#include <map>
#include <string>

#include "engine/storage/ProfileStore.h"

namespace tw {

class MemoryProfileStore final : public ProfileStore {
 public:
  std::optional<ProfileValue> Read(std::string_view key) override;
  bool Write(std::string_view key, ProfileValue value) override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;

 private:
  std::map<std::string, ProfileValue, std::less<>> values_;
};

}  // namespace tw

// Prefs: the profile as the game calls it, Prefs::GetInt("XP", 0), over whichever store
// is installed. With none installed it uses a process-wide memory store, so headless
// tests and sims work with no set-up.
#pragma once
#include <memory>
#include <string_view>

#include "engine/storage/ProfileStore.h"

namespace tw {

class Prefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
  static bool SetInt(std::string_view key, int value) { return Store().SetInt(key, value); }
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Store().GetFloat(key, defaultValue); }
  static bool SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static bool DeleteKey(std::string_view key) { return Store().DeleteKey(key); }
  // Tools and tests only.
  static bool DeleteAll() { return Store().DeleteAll(); }

  // Installs a store the caller keeps alive; nullptr goes back to the process-wide
  // memory store (which keeps what was written to it). Drops a store given to Use.
  static void SetStore(ProfileStore* store);
  // Installs a store and owns it until another is installed (the game's profile file).
  static void Use(std::unique_ptr<ProfileStore> store);
  static ProfileStore& Store();
};

}  // namespace tw

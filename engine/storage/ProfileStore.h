// ProfileStore: the player's profile, text keys that each hold a 32-bit integer or a
// float. The typed reads and writes the game calls live here once; the stores below
// only keep values (SqliteProfileStore on disk, MemoryProfileStore for tests and sims).
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace tw {

static_assert(sizeof(int) == 4, "profile integers are 32-bit");

// What one key holds. A key has the type of its last write.
using ProfileValue = std::variant<int32_t, float>;

class ProfileStore {
 public:
  virtual ~ProfileStore() = default;

  // Keys are case-sensitive UTF-8 text ("XP" and "xp" are two keys). A key that was
  // never written reads as the caller's default. A key written as one type and read as
  // the other also reads as the default, as the platform store the game was designed
  // for does: SetInt("MasterVolume", 1) then GetFloat("MasterVolume", 0.5f) gives 0.5f.
  int GetInt(std::string_view key, int defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  bool HasKey(std::string_view key) { return Read(key).has_value(); }

  // True once the value is stored for good (on disk, for the file store). On false the
  // store has logged the error and still reads the new value back for this session.
  bool SetInt(std::string_view key, int value) { return Write(key, ProfileValue(std::in_place_type<int32_t>, value)); }
  bool SetFloat(std::string_view key, float value) {
    return Write(key, ProfileValue(std::in_place_type<float>, value));
  }

  virtual std::optional<ProfileValue> Read(std::string_view key) = 0;
  virtual bool Write(std::string_view key, ProfileValue value) = 0;
  // Deleting a missing key succeeds. Both return false when the change could not be stored.
  virtual bool DeleteKey(std::string_view key) = 0;
  // Every key at once: for tools and tests, never called by the game.
  virtual bool DeleteAll() = 0;
};

}  // namespace tw

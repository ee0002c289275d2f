// SqliteProfileStore: the player's profile in one SQLite file. Every write is committed
// before it returns, two games may share the file, and a damaged file is moved aside
// rather than crashing the game or being written over.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/storage/ProfileStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

class SqliteProfileStore final : public ProfileStore {
 public:
  // Opens the profile at `path`, creating it and its missing parent folders (mode 0700).
  // A file that is not a profile (not a database, failing its integrity check, another
  // schema) is renamed to `<path>.damaged-<UTC time>` with one error line, and a fresh
  // profile starts. A zero-length file is a fresh profile, not damage: SQLite reads it as
  // an empty database, and it holds nothing to keep. Returns null, with the reason in
  // `error`, when the folder or the file cannot be used at all; nothing has been logged
  // then, the caller decides what happens instead (see OpenProfileStore).
  static std::unique_ptr<SqliteProfileStore> Open(const std::string& path, std::string* error = nullptr);
  ~SqliteProfileStore() override;
  SqliteProfileStore(const SqliteProfileStore&) = delete;
  SqliteProfileStore& operator=(const SqliteProfileStore&) = delete;

  const std::string& path() const { return path_; }
  // Where a damaged file found at open was moved; empty when there was none.
  const std::string& damagedPath() const { return damagedPath_; }
  // How long a write waits for another process's write to the same file (5 s unless set).
  void SetBusyTimeout(int milliseconds);
  // Writes that failed and are held in memory until a later write gets them to disk.
  size_t UnsavedCount() const { return unsaved_.size(); }

  // Reads go through SQLite every time, so that another game on the same file is seen
  // at once; a read costs a few microseconds, and the game reads at scene start.
  std::optional<ProfileValue> Read(std::string_view key) override;
  bool Write(std::string_view key, ProfileValue value) override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;

 private:
  SqliteProfileStore(std::string path, sqlite3* db);
  bool Prepare(std::string* error);
  // Runs one prepared change to completion; logs and returns false on failure.
  bool Commit(sqlite3_stmt* statement, std::string_view what, std::string_view key);
  bool Store(std::string_view key, const std::optional<ProfileValue>& value);
  void SaveUnsaved();

  std::string path_;
  std::string damagedPath_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  // Changes the disk refused (full, locked for too long), by key; an empty value is a
  // deletion. Reads see them first, so a write always takes effect in this session.
  std::map<std::string, std::optional<ProfileValue>, std::less<>> unsaved_;
};

}  // namespace tw

// The SQLite profile file: opening it (folders, checks, moving a damaged file aside) and
// reading and writing keys through statements prepared once.
//
// [SECTION] Durability and sharing
// [SECTION] Opening
// [SECTION] Reads and writes
#include "engine/storage/SqliteProfileStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <vector>

#include "engine/core/Log.h"

namespace tw {
namespace {

// [SECTION] Durability and sharing
//
// WAL journal with synchronous=FULL. A commit appends to the -wal file and fsyncs it once,
// so a write that has returned survives kill -9 and power loss alike. Readers never block
// the writer nor the writer the readers, so two games on one file only ever wait for each
// other's commit, which busy_timeout turns into a short wait instead of an error. The
// rollback journal with FULL is as safe but costs several fsyncs per write (journal,
// database, folder) and lets a reader stall a writer. WAL needs shared memory, so no
// network file systems, and keeps -wal and -shm files beside the profile: neither matters
// for a per-user local file. Should a file system refuse WAL, the rollback journal with
// FULL is used instead and nothing is lost but speed.

constexpr int kApplicationId = 0x54574C50;  // "TWLP", stamped into files this game made
constexpr int kSchemaVersion = 1;
constexpr int kDefaultBusyTimeoutMs = 5000;
// Files SQLite keeps beside a database. They belong to it: a -wal left behind would be
// replayed into whatever database next takes the name.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// One row per key. `kind` says which type the last write had; `value` is an INTEGER for
// 'int' and a REAL for 'float', or NULL for a float NaN (SQLite stores a bound NaN as NULL).
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS profile("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind TEXT NOT NULL CHECK (kind IN ('int', 'float')),"
    "  value"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1415007312;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1415007312);

std::string ErrorText(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

bool IsDamage(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

// Runs `sql` and collects the first column of every row as text.
int Rows(sqlite3* db, const char* sql, std::vector<std::string>& out) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      out.emplace_back(text ? text : "");
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return rc;
}

enum class Verdict { Profile, Fresh, Damaged, Unusable };
struct Inspection {
  Verdict verdict;
  std::string why;
};

// Reads only: a damaged file must reach its new name exactly as it was found.
Inspection Inspect(sqlite3* db) {
  std::vector<std::string> rows;
  int rc = Rows(db, "PRAGMA integrity_check", rows);
  if (rc != SQLITE_OK) return {IsDamage(rc) ? Verdict::Damaged : Verdict::Unusable, ErrorText(db, rc)};
  if (rows.size() != 1 || rows[0] != "ok")
    return {Verdict::Damaged, "integrity check: " + (rows.empty() ? std::string("no answer") : rows[0])};

  rows.clear();
  if ((rc = Rows(db, "SELECT name FROM sqlite_master", rows)) != SQLITE_OK)
    return {IsDamage(rc) ? Verdict::Damaged : Verdict::Unusable, ErrorText(db, rc)};
  if (rows.empty()) return {Verdict::Fresh, {}};

  std::vector<std::string> id, version, columns;
  if ((rc = Rows(db, "PRAGMA application_id", id)) != SQLITE_OK ||
      (rc = Rows(db, "PRAGMA user_version", version)) != SQLITE_OK ||
      (rc = Rows(db, "SELECT name FROM pragma_table_info('profile')", columns)) != SQLITE_OK)
    return {IsDamage(rc) ? Verdict::Damaged : Verdict::Unusable, ErrorText(db, rc)};
  if (id.size() != 1 || id[0] != std::to_string(kApplicationId))
    return {Verdict::Damaged, "a database of another program"};
  if (version.size() != 1 || version[0] != std::to_string(kSchemaVersion))
    return {Verdict::Damaged, "unknown profile version " + (version.empty() ? std::string("?") : version[0])};
  if (columns != std::vector<std::string>{"key", "kind", "value"})
    return {Verdict::Damaged, "unexpected profile table"};
  return {Verdict::Profile, {}};
}

// [SECTION] Opening

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::string ParentFolder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Creates the missing folders above `path`, each open to its owner only; folders that
// already exist keep their modes.
bool MakeParentFolders(const std::string& path, std::string& error) {
  const std::string folder = ParentFolder(path);
  for (size_t end = 1; end <= folder.size(); ++end) {
    if (end < folder.size() && folder[end] != '/') continue;
    const std::string prefix = folder.substr(0, end);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      error = fmt::format("cannot create the folder {}: {}", prefix, std::strerror(errno));
      return false;
    }
  }
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = fmt::format("{} is not a folder", folder);
    return false;
  }
  return true;
}

// Makes opening one game at a time: two games that find the same damaged file would
// otherwise both move "it" aside, the second one moving the first one's fresh profile.
// Best effort: a folder that cannot be locked is opened unlocked.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder) : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0)
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

bool NameTaken(const std::string& name) {
  if (Exists(name)) return true;
  for (const char* sidecar : kSidecars)
    if (Exists(name + sidecar)) return true;
  return false;
}

// Renames the damaged file, with its sidecars, to a name nothing has yet (a second damage
// in the same second gets "-2"). Returns the new name, or empty with `error` set.
std::string MoveAside(const std::string& path, std::string& error) {
  const std::string stem = path + ".damaged-" + UtcStamp();
  std::string target = stem;
  for (int n = 2; NameTaken(target); ++n) target = fmt::format("{}-{}", stem, n);
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    error = fmt::format("{} is damaged and cannot be moved to {}: {}", path, target, std::strerror(errno));
    return {};
  }
  for (const char* sidecar : kSidecars) {
    const std::string from = path + sidecar;
    if (Exists(from) && std::rename(from.c_str(), (target + sidecar).c_str()) != 0) {
      error = fmt::format("cannot move {} to {}: {}", from, target + sidecar, std::strerror(errno));
      return {};
    }
  }
  return target;
}

// Opens the file and sorts it into one of the verdicts; on Profile and Fresh it is ready
// for use (WAL, FULL, the table made).
Inspection Connect(const std::string& path, sqlite3*& db) {
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return {Verdict::Unusable, ErrorText(db, rc)};
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kDefaultBusyTimeoutMs);

  Inspection found = Inspect(db);
  if (found.verdict == Verdict::Damaged || found.verdict == Verdict::Unusable) return found;

  std::vector<std::string> mode;
  if ((rc = Rows(db, "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK ||
      (rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return {Verdict::Unusable, ErrorText(db, rc)};
  if (found.verdict == Verdict::Fresh &&
      (rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    std::string why = ErrorText(db, rc);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return {Verdict::Unusable, why};
  }
  return found;
}

}  // namespace

std::unique_ptr<SqliteProfileStore> SqliteProfileStore::Open(const std::string& path, std::string* error) {
  std::string why;
  const auto fail = [&](const std::string& reason) {
    if (error) *error = fmt::format("cannot use the profile {}: {}", path.empty() ? "(no path)" : path, reason);
    return std::unique_ptr<SqliteProfileStore>();
  };
  if (path.empty()) return fail("no path");
  if (!MakeParentFolders(path, why)) return fail(why);
  FolderLock lock(ParentFolder(path));

  std::string damagedPath;
  // The second pass opens the fresh file that replaced a damaged one.
  for (int pass = 0; pass < 2; ++pass) {
    sqlite3* db = nullptr;
    const Inspection found = Connect(path, db);
    if (found.verdict == Verdict::Profile || found.verdict == Verdict::Fresh) {
      std::unique_ptr<SqliteProfileStore> store(new SqliteProfileStore(path, db));
      store->damagedPath_ = damagedPath;
      if (!store->Prepare(&why)) return fail(why);
      return store;
    }
    if (found.verdict == Verdict::Damaged && pass == 0) {
      // Closing the last connection would checkpoint a -wal into the damaged file.
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      sqlite3_close(db);
      damagedPath = MoveAside(path, why);
      if (damagedPath.empty()) return fail(why);
      Log::Error(fmt::format("Profile: {} is damaged ({}); moved it to {} and started a fresh profile", path, found.why,
                             damagedPath));
      continue;
    }
    sqlite3_close(db);
    return fail(found.why);
  }
  return fail("unreachable");
}

SqliteProfileStore::SqliteProfileStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SqliteProfileStore::~SqliteProfileStore() {
  for (sqlite3_stmt* statement : {select_, upsert_, delete_, deleteAll_}) sqlite3_finalize(statement);
  sqlite3_close_v2(db_);
}

bool SqliteProfileStore::Prepare(std::string* error) {
  const struct {
    sqlite3_stmt** statement;
    const char* sql;
  } statements[] = {
      {&select_, "SELECT kind, value FROM profile WHERE key = ?1"},
      {&upsert_, "INSERT OR REPLACE INTO profile(key, kind, value) VALUES (?1, ?2, ?3)"},
      {&delete_, "DELETE FROM profile WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM profile"},
  };
  for (const auto& s : statements) {
    if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr) != SQLITE_OK) {
      *error = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

void SqliteProfileStore::SetBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

// [SECTION] Reads and writes

namespace {

// An empty view may have no data pointer, and SQLite binds a null pointer as NULL.
void BindKey(sqlite3_stmt* statement, std::string_view key) {
  sqlite3_bind_text(statement, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
}

// Rows the game did not write (edited by hand: a text value, an integer beyond 32 bits)
// read as absent, so the reader gets its default.
std::optional<ProfileValue> Decode(sqlite3_stmt* row) {
  const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
  const int type = sqlite3_column_type(row, 1);
  if (kind && std::strcmp(kind, "int") == 0) {
    if (type != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 v = sqlite3_column_int64(row, 1);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return ProfileValue(std::in_place_type<int32_t>, static_cast<int32_t>(v));
  }
  if (type == SQLITE_NULL) return ProfileValue(std::in_place_type<float>, std::numeric_limits<float>::quiet_NaN());
  if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
    return ProfileValue(std::in_place_type<float>, static_cast<float>(sqlite3_column_double(row, 1)));
  return std::nullopt;
}

}  // namespace

std::optional<ProfileValue> SqliteProfileStore::Read(std::string_view key) {
  if (const auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
  BindKey(select_, key);
  std::optional<ProfileValue> value;
  const int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW)
    value = Decode(select_);
  else if (rc != SQLITE_DONE)
    Log::Error(fmt::format("Profile: cannot read \"{}\" from {}: {}", key, path_, sqlite3_errmsg(db_)));
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  return value;
}

bool SqliteProfileStore::Commit(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
  const int rc = sqlite3_step(statement);
  std::string why = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE) return true;
  Log::Error(fmt::format("Profile: cannot {} \"{}\" in {}: {}", what, key, path_, why));
  return false;
}

bool SqliteProfileStore::Store(std::string_view key, const std::optional<ProfileValue>& value) {
  sqlite3_stmt* statement = value ? upsert_ : delete_;
  BindKey(statement, key);
  if (value) {
    if (const auto* i = std::get_if<int32_t>(&*value)) {
      sqlite3_bind_text(statement, 2, "int", 3, SQLITE_STATIC);
      sqlite3_bind_int(statement, 3, *i);
    } else {
      const float f = std::get<float>(*value);
      sqlite3_bind_text(statement, 2, "float", 5, SQLITE_STATIC);
      if (!std::isnan(f)) sqlite3_bind_double(statement, 3, f);
    }
  }
  return Commit(statement, value ? "save" : "delete", key);
}

bool SqliteProfileStore::Write(std::string_view key, ProfileValue value) {
  if (!Store(key, value)) {
    unsaved_.insert_or_assign(std::string(key), value);
    return false;
  }
  if (const auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
  SaveUnsaved();
  return true;
}

bool SqliteProfileStore::DeleteKey(std::string_view key) {
  if (!Store(key, std::nullopt)) {
    unsaved_.insert_or_assign(std::string(key), std::nullopt);
    return false;
  }
  if (const auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
  SaveUnsaved();
  return true;
}

// A write has just reached the disk, so the ones refused earlier likely fit now.
void SqliteProfileStore::SaveUnsaved() {
  for (auto it = unsaved_.begin(); it != unsaved_.end();) {
    if (!Store(it->first, it->second)) return;
    it = unsaved_.erase(it);
  }
}

bool SqliteProfileStore::DeleteAll() {
  if (!Commit(deleteAll_, "clear", "every key")) return false;
  unsaved_.clear();
  return true;
}

}  // namespace tw

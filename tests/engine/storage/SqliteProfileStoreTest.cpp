// The profile file: it survives reopening, damaged files are moved aside untouched, an
// unusable place falls back to memory, and two stores on one file see each other.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/storage/MemoryProfileStore.h"
#include "engine/storage/ProfileFiles.h"
#include "engine/storage/SqliteProfileStore.h"
#include "tests/engine/storage/StorageTestSupport.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing::QueryOne;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// Puts the SQLite profile through the things that happen to a real file: reopening, damage, places
// that cannot be used, and other writers. Most tests prepare a path in a scratch folder, open a
// store on it, and check both what the store answers and what lies on disk. Log lines are captured
// before the store is opened, because the number and level of messages is part of what is
// promised. Where a result must have reached the disk, the store is closed and a new one opened on
// the same path.
TEST(SqliteProfileStoreTest, KeysSurviveReopeningAndParentFoldersAreMadePrivate) {
  ScratchFolder folder;
  const std::string path = folder / "a/b/profile.db";
  {
    // The inner scope closes this store, so the reads further down come from the file and not from
    // memory.
    auto store = SqliteProfileStore::Open(path);
    ASSERT_NE(store, nullptr);
    store->SetInt("XP", 1234);
    store->SetFloat("MusicVolume", 0.3f);
    store->SetInt("Record2", 17);
    store->SetFloat("Record2", 2.5f);
    store->SetInt("Gone", 1);
    store->DeleteKey("Gone");
  }
  for (const char* sub : {"a", "a/b"}) {
    struct stat st;
    ASSERT_EQ(stat((folder / sub).c_str(), &st), 0);
    // The mask leaves the permission bits, and 0700 gives access to the owner alone. Both folders
    // are checked, since each level made on the way needs the right mode.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << sub;
  }
  // WAL mode is stored in the database file, so a separate connection can see that the profile was
  // set up with it.
  EXPECT_EQ(QueryOne(path, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(QueryOne(path, "PRAGMA integrity_check"), "ok");

  auto store = SqliteProfileStore::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("XP"), 1234);
  EXPECT_EQ(store->GetFloat("MusicVolume"), 0.3f);
  // The key was written as an int and then as a float, so after reopening the int read must still
  // give the default.
  EXPECT_EQ(store->GetInt("Record2", -1), -1);
  EXPECT_EQ(store->GetFloat("Record2"), 2.5f);
  EXPECT_FALSE(store->HasKey("Gone"));
  EXPECT_TRUE(store->damagedPath().empty());
}

// A valid profile with enough keys to span several pages, closed cleanly.
std::string ValidProfileBytes(const std::string& path) {
  // Open makes the table that the insert below needs. The temporary store closes at the end of
  // this statement, before the next connection writes.
  SqliteProfileStore::Open(path)->SetInt("SomeFairlyLongUnlockKeyName0", 0);
  // The rest in one transaction: a write each would take an fsync each.
  testing::Execute(path,
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                   "INSERT INTO profile SELECT 'SomeFairlyLongUnlockKeyName' || i, 'int', i FROM n");
  // SQLite folds the log back into the main file when the last connection closes, so these bytes
  // hold all 401 keys.
  std::string bytes = ReadBytes(path);
  fs::remove(path);
  return bytes;
}

// Runs the statements on whatever is at the path, or on a new database if nothing is there. The
// file is then removed, so the caller can use the path again.
std::string SqliteDatabaseWith(const std::string& path, const char* sql) {
  testing::Execute(path, sql);
  std::string bytes = ReadBytes(path);
  fs::remove(path);
  return bytes;
}

TEST(SqliteProfileStoreTest, DamagedFilesAreMovedAsideAndAFreshProfileStarts) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string& scratch)> bytes;
    bool damaged;
  };
  const Case cases[] = {
      {"garbage",
       [](const std::string&) {
         // A fixed seed gives the same garbage on each run, so a failure can be repeated.
         std::mt19937 rng(7);
         std::string b(4096, '\0');
         for (char& c : b) c = static_cast<char>(rng());
         return b;
       },
       true},
      {"truncated in the pages",
       [](const std::string& s) {
         std::string b = ValidProfileBytes(s);
         return b.substr(0, b.size() / 2);
       },
       true},
      {"truncated in the header", [](const std::string& s) { return ValidProfileBytes(s).substr(0, 50); }, true},
      {"another program's database", [](const std::string& s) { return SqliteDatabaseWith(s, "CREATE TABLE t(x)"); },
       true},
      {"a profile of an unknown version",
       [](const std::string& s) {
         // ValidProfileBytes removed its file, so the bytes are written back before the version is
         // changed. Leaving WAL mode first puts the new version straight into the main file, whose
         // bytes are all that gets copied.
         std::string b = ValidProfileBytes(s);
         WriteBytes(s, b);
         return SqliteDatabaseWith(s, "PRAGMA journal_mode = DELETE; PRAGMA user_version = 9");
       },
       true},
      // Nothing to keep: what a crash right after creating the file leaves behind.
      {"empty file", [](const std::string&) { return std::string(); }, false},
      {"a database with no tables",
       [](const std::string& s) { return SqliteDatabaseWith(s, "PRAGMA user_version = 3"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const std::string path = folder / "profile.db";
    // The contents are made under another name, so no side file of that work can lie next to the
    // profile under test.
    const std::string original = c.bytes(folder / "scratch.db");
    WriteBytes(path, original);

    LogCapture log;
    auto store = SqliteProfileStore::Open(path);
    ASSERT_NE(store, nullptr);
    // Key 1 exists in the complete profile, so finding it here would mean that old contents were
    // carried into the fresh one.
    EXPECT_FALSE(store->HasKey("SomeFairlyLongUnlockKeyName1"));
    if (c.damaged) {
      // The name ends in eight digits, a T, six digits and a Z.
      EXPECT_TRUE(std::regex_match(store->damagedPath(), std::regex(".*/profile\\.db\\.damaged-\\d{8}T\\d{6}Z")))
          << store->damagedPath();
      // The file must be moved byte for byte, so that a player's data can still be recovered from
      // it.
      EXPECT_EQ(ReadBytes(store->damagedPath()), original);
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
      EXPECT_TRUE(log.Contains(path + " is damaged"));
      EXPECT_TRUE(log.Contains(store->damagedPath()));
    } else {
      EXPECT_TRUE(store->damagedPath().empty());
      EXPECT_TRUE(log.Lines().empty());
    }
    ASSERT_TRUE(store->SetInt("XP", 3));
    // Closed before the path is opened again, so the value has to come from the fresh file.
    store.reset();
    EXPECT_EQ(SqliteProfileStore::Open(path)->GetInt("XP"), 3);
  }
}

// The second damage within the same second must not land on the first one's name, and
// a damaged file's -wal goes with it instead of being replayed into the fresh profile.
TEST(SqliteProfileStoreTest, EveryDamagedFileKeepsItsOwnNameWithItsWal) {
  ScratchFolder folder;
  const std::string path = folder / "profile.db";
  WriteBytes(path, "first damage, not a database at all");
  WriteBytes(path + "-wal", "its write-ahead log");
  LogCapture log;
  auto first = SqliteProfileStore::Open(path);
  ASSERT_NE(first, nullptr);
  const std::string firstPath = first->damagedPath();
  // The store has to let go of the file before the test writes over it.
  first.reset();

  WriteBytes(path, "second damage, also not a database");
  // Removes a log that may be left from the fresh profile, so the second damaged file has none of
  // its own. Nothing happens when there is no such file.
  fs::remove(path + "-wal");
  auto second = SqliteProfileStore::Open(path);
  ASSERT_NE(second, nullptr);
  // Both moves usually fall within one second, where the time in the name alone would be the same.
  EXPECT_NE(second->damagedPath(), firstPath);
  EXPECT_EQ(ReadBytes(firstPath), "first damage, not a database at all");
  EXPECT_EQ(ReadBytes(firstPath + "-wal"), "its write-ahead log");
  EXPECT_EQ(ReadBytes(second->damagedPath()), "second damage, also not a database");
  EXPECT_TRUE(second->SetInt("XP", 1));
  EXPECT_EQ(log.Count("is damaged"), 2);
}

TEST(SqliteProfileStoreTest, AnUnusablePlaceFallsBackToMemoryWithOneErrorLine) {
  struct Case {
    const char* name;
    std::function<std::string(const ScratchFolder&)> path;  // sets the place up
  };
  const Case cases[] = {
      {"the parent is a file",
       [](const ScratchFolder& f) {
         WriteBytes(f / "file", "x");
         return f / "file/profile.db";
       }},
      {"the profile is a folder",
       [](const ScratchFolder& f) {
         fs::create_directory(f / "profile.db");
         return f / "profile.db";
       }},
      {"no path", [](const ScratchFolder&) { return std::string(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const std::string path = c.path(folder);
    // Counted after the case has set up its place, so only what opening the store does can change
    // the number.
    const auto before = std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator());

    LogCapture log;
    // This is the function with the fallback, so it has to return a usable store whatever the
    // path.
    auto store = OpenProfileStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_NE(dynamic_cast<MemoryProfileStore*>(store.get()), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("in memory")) << log.Lines()[0].text;
    // The fallback must take writes like any other store, so the game needs no special case for
    // it.
    EXPECT_TRUE(store->SetInt("XP", 4));
    EXPECT_EQ(store->GetInt("XP"), 4);
    // Nothing was moved or made.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), before);
  }
}

TEST(SqliteProfileStoreTest, TwoStoresOnOneFileSeeEachOthersWrites) {
  ScratchFolder folder;
  const std::string path = folder / "profile.db";
  auto a = SqliteProfileStore::Open(path);
  auto b = SqliteProfileStore::Open(path);
  ASSERT_TRUE(a && b);
  for (int round = 0; round < 20; ++round) {
    // The roles swap each round: b writes in round 0, a in round 1. Each store thus reads a key it
    // has read or written before, and a value kept from then would be caught.
    SqliteProfileStore& writer = round % 2 ? *a : *b;
    SqliteProfileStore& reader = round % 2 ? *b : *a;
    ASSERT_TRUE(writer.SetInt("XP", round));
    EXPECT_EQ(reader.GetInt("XP", -1), round);
    ASSERT_TRUE(writer.SetFloat("Volume", round * 0.5f));
    EXPECT_EQ(reader.GetFloat("Volume", -1.0f), round * 0.5f);
  }
  ASSERT_TRUE(a->DeleteKey("XP"));
  EXPECT_FALSE(b->HasKey("XP"));
  a.reset();
  b.reset();
  EXPECT_EQ(QueryOne(path, "PRAGMA integrity_check"), "ok");
  // The last round is 19, and 19 * 0.5 = 9.5.
  EXPECT_EQ(SqliteProfileStore::Open(path)->GetFloat("Volume"), 9.5f);
}

// Another game holding the write lock: a short hold is waited out; one beyond the busy
// timeout fails loudly, the write still reads back, and a later write saves it.
TEST(SqliteProfileStoreTest, AWriteWaitsForAnotherWriterAndIsHeldWhenItWaitsTooLong) {
  ScratchFolder folder;
  const std::string path = folder / "profile.db";
  auto store = SqliteProfileStore::Open(path);
  // A bare SQLite connection plays the other game, so the test decides exactly when the lock is
  // taken and released.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);

  // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would take none until the first
  // write.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  EXPECT_TRUE(store->SetInt("XP", 1));
  // The thread uses the same connection, so it must be done before the next transaction begins on
  // it.
  release.join();

  // A short timeout keeps the two writes that must fail from slowing the test.
  store->SetBusyTimeout(20);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture log;
  EXPECT_FALSE(store->SetInt("XP", 2));
  // Deleting a key that was never there needs the lock as well, so it fails and is held too. That
  // makes the two log lines and the two unsaved changes below.
  EXPECT_FALSE(store->DeleteKey("Gone"));
  EXPECT_EQ(log.Count("cannot"), 2);
  // The held write answers the read, although the file still has 1.
  EXPECT_EQ(store->GetInt("XP"), 2);
  EXPECT_EQ(store->UnsavedCount(), 2u);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // The write of another key carries the held changes with it, which brings the unsaved count back
  // to 0.
  EXPECT_TRUE(store->SetInt("Prestige", 1));
  EXPECT_EQ(store->UnsavedCount(), 0u);
  store.reset();
  // Only a new store shows that the held value reached the file and was not just remembered.
  EXPECT_EQ(SqliteProfileStore::Open(path)->GetInt("XP"), 2);
}

}  // namespace
}  // namespace tw

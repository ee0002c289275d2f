// The rules every profile store keeps: defaults, case-sensitive keys, a key has the type
// of its last write, exact round trips, deletion. Run on the memory and the SQLite store.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "engine/storage/MemoryProfileStore.h"
#include "engine/storage/SqliteProfileStore.h"
#include "tests/engine/storage/StorageTestSupport.h"

namespace tw {
namespace {

// Runs one set of rules against each kind of profile store, so that the game can swap one for the
// other. A StoreKind carries a name and a function that makes the store, the fixture calls it with
// a new folder for every test, and the tests see only the ProfileStore interface. A rule added
// here therefore has to hold for the memory store and the SQLite store alike.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<ProfileStore>(const std::string& folder)> make;
};

class ProfileStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    store_ = GetParam().make(folder_.path());
    ASSERT_NE(store_, nullptr);
  }
  // Declared before store_, so it is destroyed after it: the store closes its file before the
  // folder goes.
  testing::ScratchFolder folder_;
  std::unique_ptr<ProfileStore> store_;
};

TEST_P(ProfileStoreTest, MissingKeysReadAsEachCallersDefaultAndKeysAreCaseSensitive) {
  ProfileStore& s = *store_;
  // Two reads with different defaults show that a default is returned but never stored. HasKey
  // below confirms it.
  EXPECT_EQ(s.GetInt("XP", 90), 90);
  EXPECT_EQ(s.GetInt("XP", 0), 0);
  EXPECT_EQ(s.GetFloat("MusicVolume", 0.5f), 0.5f);
  EXPECT_FALSE(s.HasKey("XP"));

  ASSERT_TRUE(s.SetInt("XP", 5));
  ASSERT_TRUE(s.SetInt("经验", 6));
  // The empty string is a key like any other, not a sign for no key.
  ASSERT_TRUE(s.SetInt("", 7));
  EXPECT_EQ(s.GetInt("XP", 90), 5);
  EXPECT_EQ(s.GetInt("经验"), 6);
  EXPECT_EQ(s.GetInt(""), 7);
  // Near misses in case, spaces and length: keys are compared exactly, with no trimming.
  for (const char* other : {"xp", "Xp", "XP ", " XP", "X"}) {
    EXPECT_EQ(s.GetInt(other, -1), -1) << other;
    EXPECT_FALSE(s.HasKey(other)) << other;
  }
}

// A key has the type of its last write; reading it as the other type gives the default.
TEST_P(ProfileStoreTest, AKeyHoldsTheTypeOfItsLastWrite) {
  struct Case {
    const char* name;
    std::function<void(ProfileStore&)> writes;
    int asInt;      // GetInt(key, -7)
    float asFloat;  // GetFloat(key, -0.5f)
  };
  // The defaults -7 and -0.5 are never written, so seeing one means the key was refused for that
  // type. The last case writes 1 over 1.0: the numbers are equal, yet the float read must give its
  // default.
  const Case cases[] = {
      {"int", [](ProfileStore& s) { s.SetInt("k", 3); }, 3, -0.5f},
      {"float", [](ProfileStore& s) { s.SetFloat("k", 0.25f); }, -7, 0.25f},
      {"int then float", [](ProfileStore& s) { s.SetInt("k", 3), s.SetFloat("k", 1.0f); }, -7, 1.0f},
      {"float then int", [](ProfileStore& s) { s.SetFloat("k", 1.0f), s.SetInt("k", 1); }, 1, -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one store and one key, so each has to begin without it.
    store_->DeleteAll();
    c.writes(*store_);
    EXPECT_TRUE(store_->HasKey("k"));
    EXPECT_EQ(store_->GetInt("k", -7), c.asInt);
    EXPECT_EQ(store_->GetFloat("k", -0.5f), c.asFloat);
  }
}

TEST_P(ProfileStoreTest, ValuesComeBackBitForBit) {
  const int ints[] = {0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  for (int v : ints) {
    ASSERT_TRUE(store_->SetInt("i", v));
    EXPECT_EQ(store_->GetInt("i", 42), v);
  }
  // These are values that a detour through text or rounding could lose: 1e-45f becomes the
  // smallest float above zero, and the infinities have no ordinary digits.
  const float floats[] = {0.1f,
                          -0.0f,
                          1e-45f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (float v : floats) {
    ASSERT_TRUE(store_->SetFloat("f", v));
    const float back = store_->GetFloat("f", 42.0f);
    EXPECT_EQ(back, v);
    // -0.0f equals 0.0f in a comparison, so only the sign bit can show that the minus survived.
    EXPECT_EQ(std::signbit(back), std::signbit(v)) << v;
  }
  // NaN equals nothing, itself included, hence isnan. SQLite turns a NaN bound as a number into
  // NULL, so the store must keep it in a way that does not read as a missing value.
  ASSERT_TRUE(store_->SetFloat("f", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(std::isnan(store_->GetFloat("f", 42.0f)));
  EXPECT_TRUE(store_->HasKey("f"));
}

TEST_P(ProfileStoreTest, DeletingForgetsKeys) {
  store_->SetInt("XP", 5);
  store_->SetFloat("UIScale", 1.5f);
  // Deleting an unknown key succeeds: the result tells whether the store worked, not whether the
  // key was there.
  EXPECT_TRUE(store_->DeleteKey("never written"));
  EXPECT_TRUE(store_->DeleteKey("XP"));
  EXPECT_FALSE(store_->HasKey("XP"));
  EXPECT_EQ(store_->GetInt("XP", 90), 90);
  EXPECT_EQ(store_->GetFloat("UIScale"), 1.5f);

  EXPECT_TRUE(store_->DeleteAll());
  EXPECT_FALSE(store_->HasKey("UIScale"));
  // The store has to stay usable after DeleteAll, without being opened again.
  EXPECT_TRUE(store_->SetInt("XP", 1));
  EXPECT_EQ(store_->GetInt("XP"), 1);
}

// The name becomes part of each test's name, so it may hold only letters and digits. The memory
// store ignores the folder; the SQLite store puts its file there.
INSTANTIATE_TEST_SUITE_P(
    Stores, ProfileStoreTest,
    ::testing::Values(StoreKind{"Memory", [](const std::string&) { return std::make_unique<MemoryProfileStore>(); }},
                      StoreKind{"Sqlite",
                                [](const std::string& folder) -> std::unique_ptr<ProfileStore> {
                                  return SqliteProfileStore::Open(folder + "/profile.db");
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw

// The game's facade over the current store, and where the profile file is looked for.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <optional>

#include "engine/storage/MemoryProfileStore.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/ProfileFiles.h"

namespace tw {
namespace {

// Checks which store the Prefs facade talks to, and which of several places the profile path is
// taken from. Prefs is global state, so the first test goes back to the process-wide store and
// clears it at the end. The path test sets real environment variables, and a scope object puts the
// old values back after each case.
TEST(PrefsTest, WorksWithNoSetUpAndFollowsTheInstalledStore) {
  Prefs::SetStore(nullptr);
  // The process-wide store may hold keys from other tests, so it is emptied before the defaults
  // are read.
  Prefs::DeleteAll();
  EXPECT_EQ(Prefs::GetInt("XP", 90), 90);
  Prefs::SetInt("XP", 10);
  Prefs::SetFloat("MasterVolume", 0.75f);
  EXPECT_EQ(Prefs::GetInt("XP"), 10);
  EXPECT_EQ(Prefs::GetFloat("MasterVolume"), 0.75f);

  MemoryProfileStore mine;
  // SetStore takes a plain pointer and mine is a local variable, so another store must be
  // installed before this test returns.
  Prefs::SetStore(&mine);
  EXPECT_FALSE(Prefs::HasKey("XP"));
  Prefs::SetInt("XP", 20);
  EXPECT_EQ(mine.GetInt("XP"), 20);

  auto owned = std::make_unique<MemoryProfileStore>();
  // Use takes over the ownership, so this view is only good while that store stays installed. It
  // is not touched after the switch back.
  MemoryProfileStore* ownedView = owned.get();
  Prefs::Use(std::move(owned));
  Prefs::SetInt("XP", 30);
  EXPECT_EQ(ownedView->GetInt("XP"), 30);
  EXPECT_EQ(&Prefs::Store(), ownedView);
  EXPECT_TRUE(Prefs::DeleteKey("XP"));
  EXPECT_FALSE(Prefs::HasKey("XP"));

  // Back to the process-wide store, which kept its keys.
  Prefs::SetStore(nullptr);
  EXPECT_EQ(Prefs::GetInt("XP"), 10);
  EXPECT_EQ(mine.GetInt("XP"), 20);
  Prefs::DeleteAll();
}

// Sets or clears environment variables for one scope.
class EnvironmentScope {
 public:
  void Set(const char* name, const std::optional<std::string>& value) {
    // Only the first change of a name saves its old value; a later one would save a value set by
    // the test.
    if (!saved_.count(name)) {
      const char* old = getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // Set finds each name already saved and adds nothing, so the map does not change while it is
  // walked.
  ~EnvironmentScope() {
    for (const auto& [name, value] : saved_) Set(name.c_str(), value);
  }

 private:
  // An empty optional means the variable did not exist, which is different from one that was set
  // to an empty string.
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(ProfilePathTest, CommandLineThenEnvironmentThenXdgThenHome) {
  using Opt = std::optional<std::string>;
  struct Case {
    const char* name;
    Opt cli, profileEnv, xdg, home;
    std::string expected;
  };
  const Opt none;
  const Case cases[] = {
      {"command line first", "/cli/p.db", "/env/p.db", "/xdg", "/home/u", "/cli/p.db"},
      {"then the variable", none, "/env/p.db", "/xdg", "/home/u", "/env/p.db"},
      {"an empty flag counts as none", "", "/env/p.db", "/xdg", "/home/u", "/env/p.db"},
      {"then XDG_DATA_HOME", none, none, "/xdg", "/home/u", "/xdg/tilewarden/profile.db"},
      {"an empty variable counts as none", none, "", "/xdg", "/home/u", "/xdg/tilewarden/profile.db"},
      {"a relative XDG_DATA_HOME is ignored", none, none, "rel/data", "/home/u",
       "/home/u/.local/share/tilewarden/profile.db"},
      {"then HOME", none, none, none, "/home/u", "/home/u/.local/share/tilewarden/profile.db"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so all three variables are back to their old values before the next
    // case sets its own.
    EnvironmentScope env;
    env.Set("TILEWARDEN_PROFILE", c.profileEnv);
    env.Set("XDG_DATA_HOME", c.xdg);
    env.Set("HOME", c.home);
    EXPECT_EQ(ProfilePath(c.cli), c.expected);
  }
}

}  // namespace
}  // namespace tw

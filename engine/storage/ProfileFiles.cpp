// Profile path resolution and the open-or-fall-back rule.
#include "engine/storage/ProfileFiles.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/MemoryProfileStore.h"
#include "engine/storage/SqliteProfileStore.h"

namespace tw {
namespace {

// Picks the profile's path from the command line, the environment or the home folder, then opens a
// store there, falling back to memory. An unset variable and an empty one both read as "", so
// either passes the choice to the next source.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HomeFolder() {
  if (std::string home = Env("HOME"); !home.empty()) return home;
  // Without HOME, the user database is asked. The entry's strings live in this buffer, so the
  // folder is copied into the returned string before the buffer goes.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return {};
}

}  // namespace

std::string ProfilePath(std::optional<std::string> cliPath) {
  if (cliPath && !cliPath->empty()) return *cliPath;
  if (std::string env = Env("TILEWARDEN_PROFILE"); !env.empty()) return env;
  if (std::string data = Env("XDG_DATA_HOME"); !data.empty() && data.front() == '/')
    return data + "/tilewarden/profile.db";
  if (std::string home = HomeFolder(); !home.empty()) return home + "/.local/share/tilewarden/profile.db";
  return {};
}

std::unique_ptr<ProfileStore> OpenProfileStore(const std::string& path) {
  std::string error;
  // The caller gets a usable store either way, and only the log tells which.
  if (auto store = SqliteProfileStore::Open(path, &error)) return store;
  Log::Error("Profile: " + error + "; playing on with a profile in memory that is not saved");
  return std::make_unique<MemoryProfileStore>();
}

}  // namespace tw

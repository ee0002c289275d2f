// Where the player's profile file lives and how the game opens it: the file when it can,
// a memory profile (with one error line) when it cannot, so the game always starts.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/storage/ProfileStore.h"

namespace tw {

// The first that is set and not empty: `--profile PATH`, $TILEWARDEN_PROFILE,
// $XDG_DATA_HOME/tilewarden/profile.db (an absolute XDG_DATA_HOME only; the XDG rules say
// to ignore a relative one), ~/.local/share/tilewarden/profile.db. Empty when there is no
// home either (a service account without one).
std::string ProfilePath(std::optional<std::string> cliPath);

// The SQLite profile at `path`, or a MemoryProfileStore when the folder or the file
// cannot be used at all: then one error line says so and this session saves nothing.
std::unique_ptr<ProfileStore> OpenProfileStore(const std::string& path);

}  // namespace tw

// Where the content/ folder is: the same rule for the game and for tilewarden-sim, so
// that `--content DIR` and the defaults mean the same thing in both.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace tw {

struct ContentRoot {
  std::filesystem::path path;  // a folder holding project.json
  std::string error;           // set when no folder was found
  explicit operator bool() const { return error.empty(); }
};

// Looks in order at: `cliDir` (from --content; no fallback when given), then beside the
// executable: <exe dir>/../share/tilewarden/content (installed), <exe dir>/../../../content
// and <exe dir>/../../content (build trees such as build/release/bin), then the source tree.
// The executable is found from `argv0` and from /proc/self/exe.
ContentRoot FindContentRoot(std::optional<std::string> cliDir, const char* argv0);

}  // namespace tw

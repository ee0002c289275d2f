// Finds the content folder for the programs (see ContentRoot.h for the order).
#include "engine/content/ContentRoot.h"

#include <system_error>
#include <vector>

namespace tw {
namespace {
namespace fs = std::filesystem;

bool HasProject(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "project.json", ec);
}

void AddBesideExecutable(const fs::path& exe, std::vector<fs::path>& out) {
  if (exe.empty()) return;
  std::error_code ec;
  const fs::path dir = fs::weakly_canonical(exe, ec).parent_path();
  if (ec || dir.empty()) return;
  // Parents by name, not "..": the same answer whether or not a symlinked folder is on the way.
  const fs::path up1 = dir.parent_path(), up2 = up1.parent_path(), up3 = up2.parent_path();
  out.push_back(up1 / "share" / "tilewarden" / "content");
  out.push_back(up3 / "content");
  out.push_back(up2 / "content");
}
}  // namespace

ContentRoot FindContentRoot(std::optional<std::string> cliDir, const char* argv0) {
  ContentRoot result;
  if (cliDir) {
    const fs::path dir(*cliDir);
    if (HasProject(dir)) {
      std::error_code ec;
      result.path = fs::weakly_canonical(dir, ec);
      if (ec) result.path = dir;
    } else {
      result.error = "no content folder at " + *cliDir + " (it has no project.json)";
    }
    return result;
  }
  std::vector<fs::path> candidates;
  // A bare program name came through PATH: only /proc/self/exe knows where it lives.
  if (argv0 && std::string_view(argv0).find('/') != std::string_view::npos) AddBesideExecutable(argv0, candidates);
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) AddBesideExecutable(self, candidates);
#ifdef TW_SOURCE_DIR
  candidates.push_back(fs::path(TW_SOURCE_DIR) / "content");
#endif
  for (const fs::path& c : candidates) {
    if (HasProject(c)) {
      result.path = fs::weakly_canonical(c, ec);
      if (ec) result.path = c.lexically_normal();
      return result;
    }
  }
  result.error = "no content folder found (looked beside the program and in the source tree); pass --content DIR";
  return result;
}

}  // namespace tw

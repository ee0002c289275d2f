// `tilewarden-sim validate [--content DIR]`: loads every scene and template and prints
// each fault as one line on standard error. Exit 0 when the content is sound, 1 otherwise.
#include <cstdio>

#include "game/GameComponents.h"
#include "app/sim/SimCommands.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentRoot.h"

namespace tw::sim {
namespace {

int RunValidate(const SimContext& context) {
  const ContentRoot root = FindContentRoot(context.contentDir, context.argv0);
  if (!root) {
    std::fprintf(stderr, "tilewarden-sim: %s\n", root.error.c_str());
    return 1;
  }
  tw::RegisterAllComponents();
  ContentLibrary library;
  library.SetLogErrors(false);
  library.Open(root.path);
  const std::vector<std::string> errors = library.ValidateAll();
  if (!errors.empty()) {
    for (const std::string& line : errors) std::fprintf(stderr, "%s\n", line.c_str());
    std::fprintf(stderr, "content has %zu error%s\n", errors.size(), errors.size() == 1 ? "" : "s");
    return 1;
  }
  std::printf("content ok: %zu scenes, %zu templates\n", library.SceneNames().size(), library.TemplatePaths().size());
  return 0;
}

}  // namespace

void AddValidateCommand(CLI::App& app, SimContext& context) {
  CLI::App* cmd = app.add_subcommand("validate", "Load and check every scene and template of the content folder");
  cmd->callback([&context] { context.exitCode = RunValidate(context); });
}

}  // namespace tw::sim

// The subcommands of tilewarden-sim. Each lives in its own file and adds itself to the
// command line with an Add...Command function; main.cpp calls them all.
#pragma once
#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace tw::sim {

// Shared by every subcommand: the options of the program itself and the exit code the
// chosen subcommand leaves.
struct SimContext {
  std::optional<std::string> contentDir;  // --content DIR
  const char* argv0 = nullptr;
  int exitCode = 0;
};

// `validate`: loads and checks every scene and template.
void AddValidateCommand(CLI::App& app, SimContext& context);
// `run`: plays one headless run and prints its summary.
void AddRunCommand(CLI::App& app, SimContext& context);

}  // namespace tw::sim

// tilewarden-sim: headless runs, bots, replays and content checks. Each subcommand lives
// in its own file (SimCommands.h); this file only parses the command line.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "app/sim/SimCommands.h"

int main(int argc, char** argv) {
  CLI::App app{"Tilewarden headless tools"};
  tw::sim::SimContext context;
  context.argv0 = argc > 0 ? argv[0] : nullptr;
  // Given before or after the subcommand: `tilewarden-sim validate --content DIR`.
  app.add_option("--content", context.contentDir, "Content folder (default: beside the program or in the source tree)")
      ->type_name("DIR");
  app.fallthrough();
  app.require_subcommand(1);
  tw::sim::AddValidateCommand(app, context);
  tw::sim::AddRunCommand(app, context);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    if (code == 0) return 0;  // --help
    std::string commands;
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
      commands += (commands.empty() ? "" : "|") + sub->get_name();
    std::fprintf(stderr, "usage: tilewarden-sim [--content DIR] {%s} [options]\n", commands.c_str());
    return 2;
  }
  return context.exitCode;
}

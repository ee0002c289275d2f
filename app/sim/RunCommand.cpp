// `tilewarden-sim run --mode M --seed S [--waves N] [--profile PATH | --fresh]
// [--player NAME] --json`: plays one run of the real game scene headless at full speed
// and prints its summary as one JSON object. Usage errors exit 2.
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "game/GameComponents.h"
#include "app/sim/SimCommands.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/storage/MemoryProfileStore.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SqliteProfileStore.h"
#include "game/players/HeadlessRun.h"
#include "game/players/Player.h"
#include "game/towers/TowerPlacement.h"

namespace tw::sim {
namespace {

struct RunArgs {
  int mode = 1;
  uint64_t seed = 0;
  // Zero means that --waves was not given, since the option itself accepts only 1 to 1000.
  int waves = 0;
  std::string profile;
  bool fresh = false;
  std::string player = "tiles";
  bool json = false;
  std::string place;
  bool unbreakableBase = false;
};

// Returns the exit code: 0 once a summary is printed, 2 for a placement file that cannot be read,
// 1 for the other failures. Even a lost run counts as 0 as long as the result is ok.
int RunRun(const SimContext& context, const RunArgs& args) {
  const ContentRoot root = FindContentRoot(context.contentDir, context.argv0);
  if (!root) {
    std::fprintf(stderr, "tilewarden-sim: %s\n", root.error.c_str());
    return 1;
  }
  // Comes before the profile and the content are opened, so that their messages are covered too.
  if (args.json) Log::SetQuiet(true);
  // Without a path the profile lives in memory whether or not --fresh was given; the flag's one
  // effect is to rule out --profile.
  if (!args.profile.empty()) {
    std::string error;
    auto store = SqliteProfileStore::Open(args.profile, &error);
    if (!store) {
      std::fprintf(stderr, "tilewarden-sim: cannot open profile %s: %s\n", args.profile.c_str(), error.c_str());
      return 1;
    }
    Prefs::Use(std::move(store));
  } else {
    Prefs::Use(std::make_unique<MemoryProfileStore>());
  }
  // The tw:: prefix picks the function in tw rather than the one of the same name in tw::sim.
  tw::RegisterAllComponents();
  ContentLibrary library;
  if (!library.Open(root.path)) {
    for (const std::string& line : library.Errors()) std::fprintf(stderr, "%s\n", line.c_str());
    return 1;
  }
  HeadlessRunOptions options;
  options.mode = args.mode;
  options.seed = args.seed;
  options.waves = args.waves;
  options.player = args.player;
  options.unbreakableBase = args.unbreakableBase;
  std::vector<PlacementOrder> placements;
  if (!args.place.empty()) {
    std::string error;
    if (!TowerPlacement::ReadOrders(args.place, placements, error)) {
      std::fprintf(stderr, "tilewarden-sim: %s\n", error.c_str());
      return 2;
    }
    // Holds references to two locals, so the callback must not be kept after this function
    // returns. The run is played to its end below, while both are alive.
    options.onWaveStart = [&library, &placements](int wave) {
      TowerPlacement::PlaceForWave(library, placements, wave);
    };
  }
  const HeadlessRunResult r = PlayHeadlessRun(library, options);
  if (!r.ok) {
    std::fprintf(stderr, "tilewarden-sim: %s\n", r.error.c_str());
    for (const std::string& line : library.Errors()) std::fprintf(stderr, "%s\n", line.c_str());
    return 1;
  }
  // The ordered type prints keys in the order they are added here; plain json would sort them by
  // name.
  nlohmann::ordered_json out;
  out["seed"] = args.seed;
  out["mode"] = args.mode;
  out["player"] = args.player;
  out["outcome"] = r.outcome;
  out["wavesCompleted"] = r.wavesCompleted;
  out["baseHealth"] = r.baseHealth;
  out["maxBaseHealth"] = r.maxBaseHealth;
  out["gold"] = r.gold;
  out["mana"] = r.mana;
  out["enemiesSpawned"] = r.enemiesSpawned;
  out["enemiesKilled"] = r.enemiesKilled;
  out["enemiesLeaked"] = r.enemiesLeaked;
  out["xpEarned"] = r.xpEarned;
  out["towersBuilt"] = r.towersBuilt;
  out["buildingsBuilt"] = r.buildingsBuilt;
  out["kindsBuilt"] = r.kindsBuilt.size();
  out["kinds"] = r.kindsBuilt;
  out["goldSpent"] = r.goldSpent;
  // Sixteen hex digits and the closing null. The hash goes out as text because many JSON readers
  // hold numbers as doubles, which are exact only up to 2^53; a hash of 255 prints as
  // 00000000000000ff.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(r.stateHash));
  out["stateHash"] = hash;
  out["simSeconds"] = r.simSeconds;
  out["wallSeconds"] = r.wallSeconds;
  // Made an array from the start, so that a run without waves prints [] and not null.
  nlohmann::ordered_json waves = nlohmann::ordered_json::array();
  for (const WaveSummary& w : r.waves)
    waves.push_back({{"wave", w.wave},
                     {"spawned", w.spawned},
                     {"bosses", w.bosses},
                     {"budget", w.budget},
                     {"killed", w.killed},
                     {"leaked", w.leaked},
                     {"baseHealthEnd", w.baseHealthEnd},
                     {"goldEnd", w.goldEnd}});
  out["waves"] = waves;
  if (args.json) {
    std::printf("%s\n", out.dump().c_str());
  } else {
    // Base health is divided by 10 in whole numbers here, so 995 shows as 99, while the JSON
    // carries the undivided value.
    std::printf("%s after %d waves (mode %d, seed %llu): base %d/%d, %d spawned, %d killed, %d leaked, +%d XP\n",
                r.outcome.c_str(), r.wavesCompleted, args.mode, static_cast<unsigned long long>(args.seed),
                r.baseHealth / 10, r.maxBaseHealth / 10, r.enemiesSpawned, r.enemiesKilled, r.enemiesLeaked,
                r.xpEarned);
  }
  return 0;
}

}  // namespace

void AddRunCommand(CLI::App& app, SimContext& context) {
  // The options write into this object and the callback reads it while the command line is parsed,
  // after this function has returned. The callback's copy of the pointer keeps it alive until
  // then.
  auto args = std::make_shared<RunArgs>();
  CLI::App* cmd = app.add_subcommand("run", "Play one run of the game scene headless and print its summary");
  cmd->add_option("--mode", args->mode, "Entrances: 1, 2 or 3")->required()->check(CLI::Range(1, 3));
  cmd->add_option("--seed", args->seed, "Seed of the run's random stream")->required();
  cmd->add_option("--waves", args->waves, "Stop after this many completed waves")->check(CLI::Range(1, 1000));
  auto* profile = cmd->add_option("--profile", args->profile, "Profile file to play with and write");
  auto* fresh = cmd->add_flag("--fresh", args->fresh, "Play with a fresh, empty profile in memory (default)");
  profile->excludes(fresh);
  // The check applies to a name typed by the user, not to the default in RunArgs, so that default
  // has to be kept valid by hand.
  cmd->add_option("--player", args->player, "Who plays")->check(CLI::IsMember(Player::Names()));
  cmd->add_flag("--json", args->json, "Print the summary as one JSON object");
  cmd->add_flag("--unbreakable-base", args->unbreakableBase,
                "Raise the base's maximum so far that the run cannot be lost (for timing whole runs)");
  cmd->add_option("--place", args->place, "Towers to place: lines \"wave kind cellX cellY\" (world cells)")
      ->check(CLI::ExistingFile);
  // A callback cannot return a value to main, so the exit code travels through context, which is
  // held by reference and must outlive the parsing.
  cmd->callback([&context, args] { context.exitCode = RunRun(context, *args); });
}

}  // namespace tw::sim

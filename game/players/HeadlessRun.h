// HeadlessRun: plays one run of the real game scene at full speed with a Player, as
// `tilewarden-sim run` and the run benchmark do, and sums it up wave by wave.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tw {

class ContentLibrary;
class Player;

struct HeadlessRunOptions {
  int mode = 1;
  uint64_t seed = 1;
  // Stop after this many completed waves (0: play to the end).
  int waves = 0;
  std::string player = "tiles";
  // A player made by the caller, used instead of the named one (tests).
  std::shared_ptr<Player> playerObject;
  // Called once as each wave starts, with its number, before its first frame (tools
  // place towers here: `run --place`).
  std::function<void(int wave)> onWaveStart;
  // Raises the base's maximum so far on the first frame that no run can bring it down:
  // for measuring whole runs with players that build nothing.
  bool unbreakableBase = false;
};

struct WaveSummary {
  int wave = 0, spawned = 0, bosses = 0, budget = 0, killed = 0, leaked = 0, baseHealthEnd = 0, goldEnd = 0;
};

struct HeadlessRunResult {
  bool ok = false;
  std::string error;
  std::string outcome;  // "victory", "defeat" or "stopped"
  int wavesCompleted = 0;
  int baseHealth = 0, maxBaseHealth = 0, gold = 0, mana = 0;
  int enemiesSpawned = 0, enemiesKilled = 0, enemiesLeaked = 0, xpEarned = 0;
  // The player took the second life and the base came back.
  bool revived = false;
  // What the player built through build mode: towers placed, the kinds of towers and
  // buildings (template names, in the order first built), and the gold it paid.
  int towersBuilt = 0, buildingsBuilt = 0, goldSpent = 0;
  std::vector<std::string> kindsBuilt;
  uint64_t stateHash = 0;
  double simSeconds = 0, wallSeconds = 0;
  std::vector<WaveSummary> waves;
};

// The component types must be registered and the profile store installed by the caller;
// the run writes the profile as the game does (the stored mode first, as the menu does).
HeadlessRunResult PlayHeadlessRun(ContentLibrary& content, const HeadlessRunOptions& options);

}  // namespace tw

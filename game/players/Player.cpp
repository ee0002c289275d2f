// The players by name.
#include "game/players/Player.h"

#include "game/players/GreedyPlayer.h"
#include "game/players/RandomPlayer.h"
#include "game/players/TilesPlayer.h"

namespace tw {

// The match is exact and case-sensitive. Each call makes a fresh player with its own state, and an
// unknown name gives null, which the caller must check.
std::unique_ptr<Player> Player::Make(const std::string& name) {
  if (name == "tiles") return std::make_unique<TilesPlayer>();
  if (name == "greedy") return std::make_unique<GreedyPlayer>();
  if (name == "random") return std::make_unique<RandomPlayer>();
  return nullptr;
}

// Must list the same names as Make accepts.
std::vector<std::string> Player::Names() { return {"tiles", "greedy", "random"}; }

}  // namespace tw

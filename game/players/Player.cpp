// The players by name.
#include "game/players/Player.h"

#include "game/players/TilesPlayer.h"

namespace tw {

std::unique_ptr<Player> Player::Make(const std::string& name) {
  if (name == "tiles") return std::make_unique<TilesPlayer>();
  return nullptr;
}

std::vector<std::string> Player::Names() { return {"tiles"}; }

}  // namespace tw

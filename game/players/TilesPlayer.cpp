// The baseline player.
#include "game/players/TilesPlayer.h"

#include "game/map/TileSpawnLocation.h"

namespace tw {

void TilesPlayer::BetweenWaves(const std::vector<TileSpawnLocation*>& spots) {
  // Uses no random draws: the choice depends only on the order of the offered spots.
  if (!spots.empty() && spots.front()) spots.front()->SpawnTile();
}

}  // namespace tw

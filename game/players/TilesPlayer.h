// TilesPlayer ("tiles"): grows the map on the first offered spot each wave and builds
// nothing. Until towers exist it is the baseline every other player is measured by.
#pragma once
#include "game/players/Player.h"

namespace tw {

class TilesPlayer final : public Player {
 public:
  std::string Name() const override { return "tiles"; }
  void BetweenWaves(const std::vector<TileSpawnLocation*>& spots) override;
};

}  // namespace tw

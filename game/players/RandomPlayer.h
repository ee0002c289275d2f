// RandomPlayer ("random"): random legal actions through the player's own controls: it
// presses the pointer on random grass cells, presses random build-menu entries, now and
// then leaves the placement, and grows the map on a random offered spot.
#pragma once
#include <random>
#include <string>
#include <vector>

#include "game/players/MapSurvey.h"
#include "game/players/Player.h"

namespace tw {

class RandomPlayer final : public Player {
 public:
  std::string Name() const override { return "random"; }
  void BetweenWaves(const std::vector<TileSpawnLocation*>& spots) override;

 private:
  int Draw(int n);

  std::mt19937 rng_;
  bool seeded_ = false;
  MapSurvey survey_;
  int actions_ = 0;
  int wave_ = -1;
};

}  // namespace tw

// Player: a headless player's decisions, for tilewarden-sim. A player acts only through
// the controls a person has: between waves it may pick one of the offered spots (the
// spot's own SpawnTile, as its button does), and it answers the second-life offer.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace tw {

class TileSpawnLocation;

class Player {
 public:
  virtual ~Player() = default;
  virtual std::string Name() const = 0;
  // Called once per frame between waves while spots are offered (in the wave director's
  // order); picking one starts the next wave.
  virtual void BetweenWaves(const std::vector<TileSpawnLocation*>& spots) = 0;
  // The base has fallen and the second life is offered: true takes the video.
  virtual bool AcceptSecondLife() { return false; }

  // The player of this name ("tiles"), or null.
  static std::unique_ptr<Player> Make(const std::string& name);
  static std::vector<std::string> Names();
};

}  // namespace tw

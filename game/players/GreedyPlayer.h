// GreedyPlayer ("greedy"): each wave it opens treasure, builds economy beside the features
// it finds, spends its gold on whichever new tower or tower level kills the most of the
// coming wave's average enemy per gold (reading its health, armor and shield against each
// kind's multipliers, on the path the tower covers), funds research, and then grows the
// map on the spot farthest from the base, which keeps the path long.
// One action a frame, through the player's own controls (PlayerHands).
#pragma once
#include <string>
#include <vector>

#include "game/players/MapSurvey.h"
#include "game/players/Player.h"

namespace tw {

class BuildButtonUI;
class Tower;

class GreedyPlayer final : public Player {
 public:
  std::string Name() const override { return "greedy"; }
  void BetweenWaves(const std::vector<TileSpawnLocation*>& spots) override;
  // Headless, the video never answers: taking it would freeze the run.
  bool AcceptSecondLife() override { return false; }

 private:
  // The coming wave's average enemy: its health, armor and shield, weighted by how often
  // the wave director fields each kind.
  struct Mix {
    float health = 30, armor = 0, shield = 0;
  };
  // One action; false when there is nothing worth doing.
  bool Act();
  bool OpenTreasure();
  bool FinishOpenPanel();
  bool BuildEconomy();
  // Towers and levels compete for the same gold: the one that adds the most damage on the
  // path per gold is bought.
  bool BuildOrLevel();
  bool FundResearch();
  void PickSpot(const std::vector<TileSpawnLocation*>& spots);
  Mix ComingMix() const;
  // Average enemies of the mix killed per second by a tower of these figures alone: each
  // layer takes its own multiplier, and a shot kills at most one.
  static float KillRate(const Tower& t, int damage, int health, int armor, int shield, const Mix& mix);
  // Mana a second a tower of these figures burns when it fires all the time.
  static float ManaBurn(const Tower& t, float consumption, int damage);
  // Mana a second the map gathers beyond what its mana towers burn; `burnt` gets the burn.
  float ManaToSpare(float* burnt) const;
  // The path cells a tower of this kind would cover from `c`, with the height's range.
  int Coverage(const Tower& t, const MapSurvey::Cell& c) const;
  BuildButtonUI* Entry(const std::string& templateName) const;
  bool Free(const MapSurvey::Cell& c) const;
  int Gold() const;

  MapSurvey survey_;
  int plannedWave_ = -1;
  int actions_ = 0;
  // A panel tapped open last frame, to be pressed this frame.
  enum class Pending { None, Treasure, University } pending_ = Pending::None;
  std::vector<MapSurvey::Cell> badCells_;
};

}  // namespace tw

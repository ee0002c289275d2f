// GreedyPlayer ("greedy"): each wave it opens treasure, buys cheap tower levels, builds
// economy beside the features it finds, spends its gold on towers where they cover the
// most path (favouring kinds that suit the coming enemies' defences), funds research,
// and then grows the map on the spot farthest from the base, which keeps the path long.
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
  // The share of health, armor and shield in the coming enemies' defences.
  struct Mix {
    float health = 1, armor = 0, shield = 0;
    // The mean of their three layers together: more damage in one shot than this is lost.
    float toughness = 30;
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
  // Damage per second on one enemy of the mix, for a tower of these figures.
  static float DamageRate(const Tower& t, int damage, int health, int armor, int shield, const Mix& mix);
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

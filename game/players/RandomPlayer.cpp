// Random actions.
#include "game/players/RandomPlayer.h"

#include "engine/core/Random.h"
#include "game/economy/BuildButtonUI.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/TileSpawnLocation.h"
#include "game/players/PlayerHands.h"

namespace tw {

namespace {
// Bounds the tries in one wave, so a run of lucky draws cannot put off the next wave forever.
constexpr int kMaxActionsPerWave = 20;
}  // namespace

int RandomPlayer::Draw(int n) {
  // Its own stream, seeded once from the run's, so that its choices follow the seed
  // without taking draws from the game between its actions.
  if (!seeded_) {
    // Takes exactly one number from the game's stream, on the first draw.
    rng_.seed(Random::NextUInt());
    seeded_ = true;
  }
  // An empty range gives 0 without using up a draw, so callers check for empty lists before
  // indexing.
  return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<uint32_t>(n));
}

void RandomPlayer::BetweenWaves(const std::vector<TileSpawnLocation*>& spots) {
  const int wave = SpawnManager::instance ? SpawnManager::instance->level : 0;
  if (wave != wave_) {
    wave_ = wave;
    actions_ = 0;
  }
  // Three times in four it acts, otherwise it grows the map, so a wave gets about three tries on
  // average. A try counts even when the cell is refused or nothing is built.
  if (actions_ < kMaxActionsPerWave && Draw(4) != 0) {
    ++actions_;
    survey_.Refresh();
    const auto& cells = survey_.grass();
    if (cells.empty()) return;
    const MapSurvey::Cell c = cells[static_cast<size_t>(Draw(static_cast<int>(cells.size())))];
    if (!PlayerHands::ChooseCell(c.Top())) return;
    const std::vector<BuildButtonUI*> entries = PlayerHands::VisibleEntries();
    // One time in five the open menu is left without building.
    if (entries.empty() || Draw(5) == 0) {
      PlayerHands::CancelPlacement();
      return;
    }
    if (!PlayerHands::PressEntry(entries[static_cast<size_t>(Draw(static_cast<int>(entries.size())))]))
      PlayerHands::CancelPlacement();
    return;
  }
  if (!spots.empty())
    if (TileSpawnLocation* s = spots[static_cast<size_t>(Draw(static_cast<int>(spots.size())))]) s->SpawnTile();
}

}  // namespace tw

/*
 * Gives the player at most one between-waves call per frame, and only while the run is live, no
 * wave is fighting and the base has health. Once health is gone and the game stands at speed 0, it
 * settles the second-life offer instead. Taking it must call SetGuanggao before the reward;
 * declining goes through SetGuanggao2.
 */
#include "game/players/PlayerTurn.h"

#include <vector>

#include "engine/core/Time.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/TileSpawnLocation.h"
#include "game/players/Player.h"
#include "game/run/GameManager.h"

namespace tw {

bool PlayerTurn(Player& player) {
  GameManager* run = GameManager::instance.Get();
  SpawnManager* waves = SpawnManager::instance.Get();
  if (!run || !waves) return false;
  if (!run->gameOver && !run->won && !waves->combat && run->health > 0) {
    std::vector<TileSpawnLocation*> spots;
    for (const Ref<GameObject>& g : waves->tileSpawnUis.Snapshot())
      if (g && g->activeInHierarchy())
        if (auto* s = g->GetComponent<TileSpawnLocation>()) spots.push_back(s);
    if (!spots.empty()) player.BetweenWaves(spots);
  }
  if (run->health <= 0 && !run->gameOver && Time::timeScale == 0.0f) {
    // The player is not even asked once onceLife is set; that case is handled as a refusal.
    if (!run->onceLife && player.AcceptSecondLife()) {
      run->SetGuanggao();
      run->getRespawnSuccessfuly();
      return run->health > 0;
    }
    run->SetGuanggao2();
  }
  return false;
}

}  // namespace tw

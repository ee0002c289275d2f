// Achievement reports from the run; kept in memory until the counters are built.
#include "game/presentation/AchievementManager.h"

#include <algorithm>

namespace tw {

// Gathers achievement progress in plain in-memory counters, reached through the shared instance
// that Awake sets. Kills, discoveries and research gold add up, while the tower checks have empty
// bodies and change nothing.
void AchievementManager::Awake() { instance = this; }

void AchievementManager::OnDestroy() {
  // An older manager destroyed after a newer one woke must not clear the newer one's registration.
  if (instance == this) instance = nullptr;
}

// Beating level 3 after level 7 leaves 7.
void AchievementManager::BeatLevel(int level) { highestLevelBeaten = std::max(highestLevelBeaten, level); }

void AchievementManager::EnemyKilled() { ++enemiesKilled; }

// A repeated name is ignored, so the list keeps first-unlock order.
void AchievementManager::UnlockAchievement(const std::string& name) {
  if (std::find(unlocked.begin(), unlocked.end(), name) == unlocked.end()) unlocked.push_back(name);
}

void AchievementManager::CheckTowerTypesVictory() {}

void AchievementManager::CheckTowerUnlocks() {}

void AchievementManager::TowerLevel(int) {}

void AchievementManager::FundResearchAchievement(int cost) { researchGoldFunded += cost; }

void AchievementManager::NewDiscoveriesAchievement() { ++discoveries; }

}  // namespace tw

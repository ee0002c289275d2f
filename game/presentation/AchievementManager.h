// AchievementManager: the achievement counters of the profile. The run reports beaten
// waves, kills and special events to it; the counters themselves come with its own work.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tw {

class AchievementManager final : public Component {
  TW_COMPONENT(AchievementManager)

 public:
  static inline Ref<AchievementManager> instance;

  int highestLevelBeaten = 0;
  int enemiesKilled = 0;
  bool shrineSpawned = false;
  // Names unlocked this run, in order.
  std::vector<std::string> unlocked;

  void BeatLevel(int level);
  void EnemyKilled();
  void UnlockAchievement(const std::string& name);
  void CheckTowerTypesVictory();
  void CheckTowerUnlocks();
  void TowerLevel(int level);
  // University reports: gold put into research, and each discovery.
  void FundResearchAchievement(int cost);
  void NewDiscoveriesAchievement();
  int researchGoldFunded = 0;
  int discoveries = 0;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace tw

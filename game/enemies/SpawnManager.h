// SpawnManager: the waves of a run. Keeps the level and the score, turns the open path
// ends into spawn points, spends each wave's budget of level² on enemies from the level
// table (bosses on 15, 25, 35, 45), ends a wave once the field is clear, and drives the
// buildings that act once per wave. Holds the registries of living enemies and more.
//
//   | frame of a tile placement | StartNextWave: spawn points, repair, level, boss,   |
//   |                           | music, first enemy at once, combat, buildings       |
//   | every Update              | clear field, not lost, levelTime > 2 -> EndWave      |
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InsertionSet.h"

namespace tw {

class Waypoint;
class Enemy;
class House;
class IncomeGenerator;
class University;
class Mine;
class Label;

class SpawnManager final : public Component {
  TW_COMPONENT(SpawnManager)

 public:
  static inline Ref<SpawnManager> instance;

  std::vector<Ref<Waypoint>> initialSpawns;
  InsertionSet<Ref<Waypoint>> spawnPoints;
  InsertionSet<Ref<Enemy>> currentEnemies;
  InsertionSet<Ref<IncomeGenerator>> incomeGenerators;
  InsertionSet<Ref<University>> universities;
  InsertionSet<Ref<Mine>> mines;
  InsertionSet<Ref<House>> houses;
  InsertionSet<Ref<GameObject>> destroyOnNewLevel;
  InsertionSet<Ref<GameObject>> tileSpawnUis;

  bool combat = false;
  float levelTime = 0;
  int cardDrawFrequency = 5;
  float baseRepairChance = 0;
  int level = 0;
  int lastLevel = 30;

  // The regular kinds, named after the first wave that can field them, and the bosses.
  Ref<GameObject> level1Enemy, level3Enemy, level5Enemy, level7Enemy, level9Enemy, level12Enemy, level16Enemy,
      level18Enemy, level20Enemy, level21Enemy, level23Enemy, level26Enemy, level28Enemy, level30Enemy,
      level32Enemy, level36Enemy, level38Enemy, level40Enemy;
  Ref<GameObject> level15Boss, level25Boss, level35Boss, level45Boss;

  // The HUD's wave and score labels, and their texts as written (for headless runs).
  Ref<Label> levelText, scoreText;
  std::string levelString = "关卡: 0";
  std::string scoreString = "分数: 0";

  // Figures of the run for tools: enemies placed, bosses among them, per wave.
  int enemiesSpawned = 0;
  int bossesSpawned = 0;

  void StartNextWave();
  void EndWave();
  void ShowSpawnUIs(bool state);
  Enemy* SpawnEnemy(GameObject* enemyTemplate, Waypoint* point);
  int SpawnSelection(Waypoint* point);
  void SpawnBoss(int lvl);
  void Spawn(int budget);
  void UpdateSpawnPoints();
  bool CheckSpawnPoint(Waypoint* p) const;
  std::vector<Waypoint*> GetNewSpawnPoints(Waypoint* start, int depth);

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Task SpawnTask(int budget);
  void ShowLevel();
  void ShowScore(int score);
};

}  // namespace tw

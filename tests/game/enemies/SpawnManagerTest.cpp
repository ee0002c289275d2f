// The wave director: budgets, the level table, bosses, wave ends, card rhythm, repairs
// and the wave that starts itself when the map cannot grow.
#include "game/cards/CardManager.h"
#include "game/presentation/AchievementManager.h"
#include "tests/game/run/RunFixture.h"

namespace tw::testing {
namespace {

// Each test begins with Start and then sets the director's level, templates, spawn points or
// scripted draws. It either launches a wave with StartNextWave and moves the world on to watch it
// spawn, end and pay out, or calls one of the director's steps directly. Scripted draws are used
// up in order, so a change in how often the director draws shifts the meaning of every later
// value.
class SpawnManagerTest : public RunTest {
 protected:
  // The achievement manager is created before the first frames run, so it is already there when
  // the director starts up.
  void Start(int mode) {
    Build(mode);
    FillFamilies();
    achievements = world.Create("AchievementManager")->AddComponent<AchievementManager>();
    FirstFrames();
  }
  int Living() const { return static_cast<int>(waves->currentEnemies.Count()); }
  void KillAll() {
    // Works on a snapshot, so that enemies leaving the list as they die cannot disturb the loop.
    for (const Ref<Enemy>& e : waves->currentEnemies.Snapshot())
      if (e) e->Die();
  }
  AchievementManager* achievements = nullptr;
};

TEST_F(SpawnManagerTest, WaveOneSpawnsOneEnemyAtTheFirstPoint) {
  Start(3);
  ASSERT_EQ(waves->spawnPoints.Count(), 3u);
  waves->StartNextWave();
  const auto enemies = waves->currentEnemies.Snapshot();
  ASSERT_EQ(enemies.size(), 1u);
  EXPECT_EQ(enemies[0]->pathfinder->currentWaypoint, waves->spawnPoints.Snapshot()[0]);
  // The first wave's budget is 1 × 1, spent by the one enemy. The extra time shows that no second
  // one follows.
  world.Run(3.0f);
  EXPECT_EQ(waves->enemiesSpawned, 1);
}

TEST_F(SpawnManagerTest, TableRowsAndOverspending) {
  Start(1);
  waves->level = 4;
  // Wave 4 tries level3Enemy (r < 34) before level1Enemy.
  waves->level3Enemy = kit.EnemyTemplate("three");
  // The limit itself is excluded: 33.9 picks the row, while 34 falls through to the basic enemy.
  // The returned number is what the spawn costs the budget.
  Random::Script({33.9});
  EXPECT_EQ(waves->SpawnSelection(single.entrances[0].Get()), 3);
  Random::Script({34});
  EXPECT_EQ(waves->SpawnSelection(single.entrances[0].Get()), 1);
  // Wave 40 tries every row from the top; the first that fires wins.
  waves->level = 40;
  Random::Script({50, 50, 11.9});
  EXPECT_EQ(waves->SpawnSelection(single.entrances[0].Get()), 9);
}

TEST_F(SpawnManagerTest, BudgetIsLevelSquaredAndMayBeOverspent) {
  Start(1);
  waves->level = 3;  // the next wave is 4: budget 16
  waves->level3Enemy = kit.EnemyTemplate("three");
  // Repair draw, then per spawn one row draw: five threes (15), then another three: 18.
  Random::Script({100, 1, 1, 1, 1, 1, 1});
  waves->StartNextWave();
  // Spawns are spread over time, so the wave needs a few seconds to finish. After five threes 15
  // is still below 16, which allows one more whatever it costs. At 18 the spawning stops.
  world.Run(4.0f);
  EXPECT_EQ(waves->enemiesSpawned, 6);
}

TEST_F(SpawnManagerTest, BossAtTheFarthestPointBeforeTheRegulars) {
  Start(3);
  const auto points = waves->spawnPoints.Snapshot();
  points[0]->distanceFromEnd = 10;
  points[1]->distanceFromEnd = 30;
  points[2]->distanceFromEnd = 30;
  // The next wave is 15, which brings a boss. Its base health of 1000 tells it from the regular
  // enemies, and its place at index 0 shows that it came first.
  waves->level = 14;
  waves->StartNextWave();
  EXPECT_EQ(waves->bossesSpawned, 1);
  const auto enemies = waves->currentEnemies.Snapshot();
  ASSERT_GE(enemies.size(), 2u);
  EXPECT_EQ(enemies[0]->baseHealth, 1000);
  // Points 1 and 2 tie at a distance of 30, and the earlier one wins.
  EXPECT_EQ(enemies[0]->pathfinder->currentWaypoint, points[1]);
}

TEST_F(SpawnManagerTest, WaveEndsAfterTwoSecondsOfClearField) {
  Start(1);
  waves->StartNextWave();
  KillAll();
  // The two checks bracket the delay: still in combat at 1.9 seconds, over by 2.1.
  world.Run(1.9f);
  EXPECT_TRUE(waves->combat);
  world.Run(0.2f);
  EXPECT_FALSE(waves->combat);
  EXPECT_EQ(Prefs::GetInt("XP"), 1);
  EXPECT_EQ(waves->scoreString, "分数: 1");
  EXPECT_EQ(achievements->highestLevelBeaten, 1);
  // The spots are shown again.
  for (TileSpawnLocation* s : Spots()) EXPECT_TRUE(s->gameObject()->activeSelf());
}

TEST_F(SpawnManagerTest, NoWaveEndsOnceTheRunIsLost) {
  Start(1);
  waves->StartNextWave();
  KillAll();
  run->gameOver = true;
  // Longer than the two seconds that would otherwise end the wave.
  world.Run(3.0f);
  EXPECT_TRUE(waves->combat);
}

TEST_F(SpawnManagerTest, CardDrawRhythm) {
  struct Case {
    int unlocks, frequency;
    std::vector<int> drawsAfterWave;  // cumulative draws after waves 1, 2, 3
  };
  // Each unlock shortens the gap between draws by one wave: 3 without any, 3 - 2 = 1 with two. A
  // gap of 3 gives the first draw after wave 3, and a gap of 1 gives one after every wave.
  for (const Case& c : {Case{0, 3, {0, 0, 1}}, Case{2, 1, {1, 2, 3}}}) {
    // Preferences outlive a single case, so they are cleared first. The unlocks must be stored
    // before Start, since the director's frequency depends on them.
    Prefs::DeleteAll();
    for (int i = 1; i <= c.unlocks; ++i) Prefs::SetInt("CardFreq" + std::to_string(i), 1);
    Start(1);
    auto* cards = world.Create("CardManager")->AddComponent<CardManager>();
    EXPECT_EQ(waves->cardDrawFrequency, c.frequency);
    for (int wave = 1; wave <= 3; ++wave) {
      waves->StartNextWave();
      ClearWave();
      EXPECT_EQ(cards->drawsRequested, c.drawsAfterWave[wave - 1]) << "wave " << wave;
    }
  }
}

TEST_F(SpawnManagerTest, LastWaveEndsInVictoryOnly) {
  Start(2);
  // The next wave is 30, the last one.
  waves->level = 29;
  waves->StartNextWave();
  ClearWave();
  EXPECT_EQ(Prefs::GetInt("XP"), 30 * 2 + 30 * 2 * 10 + 3 * 435);
  // The waves 1 to 30 add up to 465, and mode 2 doubles that to 930.
  EXPECT_EQ(waves->scoreString, "分数: 930");
  EXPECT_EQ(run->vicLevelsString, "保卫了所有 30 关卡");
  // No spots come back after the last wave.
  for (TileSpawnLocation* s : Spots()) EXPECT_FALSE(s->gameObject()->activeSelf());
}

TEST_F(SpawnManagerTest, RepairChanceOnlyWhileDamaged) {
  Prefs::SetInt("TowerRepair1", 1);
  Prefs::SetInt("TowerRepair2", 1);
  Start(1);
  EXPECT_EQ(waves->baseRepairChance, 68.0f);
  run->health = 50;
  // A draw equal to the chance still repairs, unlike the enemy table, where the limit is excluded.
  // The repair adds 10.
  Random::Script({68});
  waves->StartNextWave();
  EXPECT_EQ(run->health, 60);
  run->health = run->maxHealth;
  // A draw of 1 would pass easily, so only the full health can be what prevents the repair.
  Random::Script({1});
  waves->StartNextWave();
  EXPECT_EQ(run->health, run->maxHealth);
}

TEST_F(SpawnManagerTest, NoSpotLeftStartsTheNextWaveItself) {
  Start(1);
  // Goes through a snapshot because the loop removes entries from the very list it is reading.
  for (const Ref<GameObject>& g : waves->tileSpawnUis.Snapshot()) {
    waves->tileSpawnUis.Remove(g);
    Destroy(g.Get());
  }
  waves->StartNextWave();
  KillAll();
  world.Run(2.1f);
  EXPECT_TRUE(world.log().Contains("I GUESS ILL JUST DIE THEN"));
  ASSERT_EQ(achievements->unlocked.size(), 1u);
  EXPECT_EQ(achievements->unlocked[0], "NoMorePaths");
  // The level has moved from 1 to 2 and combat is on again although the test called StartNextWave
  // only once.
  EXPECT_EQ(waves->level, 2);
  EXPECT_TRUE(waves->combat);
}

TEST_F(SpawnManagerTest, NoSpawnPointEndsTheTaskWithTheGuard) {
  Start(1);
  // With nowhere to spawn, the budget can never be spent, so the guard has to stop the loop. The
  // wave has no enemies and then ends after the usual two seconds.
  waves->spawnPoints.Clear();
  waves->StartNextWave();
  EXPECT_TRUE(world.log().Contains("Spawn loop might be looping infinitely"));
  world.Run(2.1f);
  EXPECT_FALSE(waves->combat);
}

TEST_F(SpawnManagerTest, JoinedPointIsReplacedByEveryOpenEndUpstream) {
  Start(1);
  Waypoint* entrance = single.entrances[0].Get();
  TerrainTile* fork = Instantiate(kit.Tile("fork", {true, false, true}), {0, 0, 7}, glm::quat(1, 0, 0, 0));
  // The link is made in both directions, from the fork to the entrance and back. The entrance is
  // then no longer an open end, and the fork's left and right ends take its place, in that order.
  fork->last->next = entrance;
  entrance->AddPreviousWaypoint(fork->last.Get());
  waves->UpdateSpawnPoints();
  const auto points = waves->spawnPoints.Snapshot();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], fork->left);
  EXPECT_EQ(points[1], fork->right);
}

}  // namespace
}  // namespace tw::testing

// A few waves of the real game scene in each mode, played as the `tiles` player plays:
// wave 1 sends one enemy, each wave spends a budget of level² (overspent by its last
// enemy at most), the map grows one tile per wave, and the headless run repeats itself.
#include <map>
#include <set>
#include <string>

#include "engine/storage/MemoryProfileStore.h"
#include "engine/ui/Label.h"
#include "game/enemies/Enemy.h"
#include "game/map/TerrainTile.h"
#include "game/map/TileSpawnLocation.h"
#include "game/players/HeadlessRun.h"
#include "tests/content/ContentFixture.h"

namespace tw::testing {
namespace {

// What each kind of the first waves costs the budget (the level table's costs).
const std::map<std::string, int> kCosts = {{"level1Enemy", 1}, {"level3Enemy", 3}, {"level5Enemy", 5}};

int TileCount(const TileManager& t) {
  int n = 0;
  for (const auto& column : t.tileArray)
    for (const Ref<TerrainTile>& tile : column) n += tile ? 1 : 0;
  return n;
}

class RealWaves : public GameSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(RealWaves, BudgetsFollowLevelSquaredAndTheMapGrowsATileAWave) {
  const int mode = GetParam();
  Load(mode);
  world.Step();
  // Nothing is built, so every enemy reaches the base: give it room for the waves.
  run->IncreaseTowerHealth(1000);
  constexpr int kWaves = 5;
  for (int wave = 1; wave <= kWaves; ++wave) {
    SCOPED_TRACE("wave " + std::to_string(wave));
    std::vector<TileSpawnLocation*> spots;
    for (int i = 0; i < 50 && spots.empty(); ++i) {
      for (const Ref<GameObject>& g : waves->tileSpawnUis.Snapshot())
        if (g && g->activeInHierarchy()) spots.push_back(g->GetComponent<TileSpawnLocation>());
      if (spots.empty()) world.Step();
    }
    ASSERT_FALSE(spots.empty());
    const int tilesBefore = TileCount(*tiles);
    spots.front()->SpawnTile();
    ASSERT_EQ(waves->level, wave);
    ASSERT_TRUE(waves->combat);
    EXPECT_EQ(TileCount(*tiles), tilesBefore + 1);

    // Every enemy of the wave, as it appears (the first one at once).
    std::set<ObjectId> seen;
    std::vector<std::string> kinds;
    int spent = 0, last = 0;
    auto look = [&] {
      for (const Ref<Enemy>& e : waves->currentEnemies.Snapshot())
        if (e && seen.insert(e.Id()).second) {
          kinds.push_back(e->name());
          const auto cost = kCosts.find(e->name());
          ASSERT_NE(cost, kCosts.end()) << e->name();
          spent += cost->second;
          last = cost->second;
        }
    };
    look();
    EXPECT_EQ(kinds.size(), 1u);
    for (int i = 0; i < 60 * 50 && (waves->combat || spent < wave * wave); ++i) {
      world.Step();
      look();
    }
    EXPECT_FALSE(waves->combat);
    if (wave == 1) {
      EXPECT_EQ(kinds, std::vector<std::string>{"level1Enemy"});
    } else if (wave == 2) {
      EXPECT_EQ(kinds, std::vector<std::string>(4, "level1Enemy"));
    }
    EXPECT_GE(spent, wave * wave);
    EXPECT_LT(spent - last, wave * wave);
  }
  EXPECT_FALSE(run->gameOver);
  EXPECT_EQ(waves->levelText->text, "关卡: " + std::to_string(kWaves));
  EXPECT_EQ(waves->scoreText->text, "分数: " + std::to_string(mode * GameManager::NaturalSum(kWaves)));
}

INSTANTIATE_TEST_SUITE_P(Modes, RealWaves, ::testing::Values(1, 2, 3));

// The run function of `tilewarden-sim run`, on the real content.
class HeadlessRealRun : public GameSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(HeadlessRealRun, RepeatsItselfAndSpendsLevelSquared) {
  world.LoadContent(TestWorld::SourcePath("content"));
  ASSERT_EQ(world.content().Errors(), std::vector<std::string>{});
  HeadlessRunOptions options;
  options.mode = GetParam();
  options.seed = 11;
  options.waves = 4;
  options.unbreakableBase = true;
  HeadlessRunResult runs[2];
  for (HeadlessRunResult& r : runs) {
    Prefs::Use(std::make_unique<MemoryProfileStore>());
    r = PlayHeadlessRun(world.content(), options);
    ASSERT_TRUE(r.ok) << r.error;
  }
  EXPECT_EQ(runs[0].stateHash, runs[1].stateHash);
  const HeadlessRunResult& r = runs[0];
  EXPECT_EQ(r.outcome, "stopped");
  EXPECT_EQ(r.wavesCompleted, 4);
  ASSERT_EQ(r.waves.size(), 4u);
  EXPECT_EQ(r.waves[0].spawned, 1);
  EXPECT_EQ(r.waves[1].spawned, 4);
  for (const WaveSummary& w : r.waves) {
    EXPECT_EQ(w.budget, w.wave * w.wave);
    EXPECT_LE(w.spawned, w.budget);
    EXPECT_EQ(w.bosses, 0);
  }
  // Experience per wave: level × mode.
  EXPECT_EQ(r.xpEarned, options.mode * GameManager::NaturalSum(4));
}

INSTANTIATE_TEST_SUITE_P(Modes, HeadlessRealRun, ::testing::Values(1, 2, 3));

TEST_F(GameSceneTest, ALostRunWritesItsRecordAndExperience) {
  world.LoadContent(TestWorld::SourcePath("content"));
  HeadlessRunOptions options;
  options.mode = 3;
  options.seed = 7;
  const HeadlessRunResult r = PlayHeadlessRun(world.content(), options);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.outcome, "defeat");
  const int done = r.wavesCompleted;
  const int bonus = 3 * GameManager::NaturalSum(done);
  EXPECT_EQ(Prefs::GetInt("Record3", 0), done);
  // Experience came wave by wave (level x mode at each wave end), the record bonus at the
  // end; a base that falls between waves counts the wave already won.
  EXPECT_EQ(Prefs::GetInt("XP", 0) - bonus, 3 * GameManager::NaturalSum(done));
  EXPECT_EQ(r.xpEarned, Prefs::GetInt("XP", 0));
}

}  // namespace
}  // namespace tw::testing

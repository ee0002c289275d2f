// The headless run with players on the real content: the summary of what a player built,
// and runs that end instead of hanging when the base falls or the game stands still.
#include <memory>

#include "engine/core/Time.h"
#include "engine/storage/MemoryProfileStore.h"
#include "game/players/HeadlessRun.h"
#include "game/players/Player.h"
#include "game/players/TilesPlayer.h"
#include "tests/content/ContentFixture.h"

namespace tw::testing {
namespace {

class HeadlessRunTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    world.LoadContent(TestWorld::SourcePath("content"));
    ASSERT_EQ(world.content().Errors(), std::vector<std::string>{});
  }
  HeadlessRunResult Play(const HeadlessRunOptions& options) {
    Prefs::Use(std::make_unique<MemoryProfileStore>());
    return PlayHeadlessRun(world.content(), options);
  }
};

// Grows the map like "tiles" and always takes the video.
class RevivingPlayer final : public Player {
 public:
  std::string Name() const override { return "reviving"; }
  void BetweenWaves(const std::vector<TileSpawnLocation*>& spots) override { tiles_.BetweenWaves(spots); }
  bool AcceptSecondLife() override {
    ++asked;
    return true;
  }
  int asked = 0;

 private:
  TilesPlayer tiles_;
};

TEST_F(HeadlessRunTest, TheSummaryCountsWhatGreedyBuiltAndPaid) {
  HeadlessRunOptions options;
  options.player = "greedy";
  options.seed = 3;
  options.waves = 3;
  const HeadlessRunResult r = Play(options);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.wavesCompleted, 3);
  ASSERT_GE(r.towersBuilt, 1);
  ASSERT_FALSE(r.kindsBuilt.empty());
  EXPECT_LE(static_cast<int>(r.kindsBuilt.size()), r.towersBuilt + r.buildingsBuilt);
  // The first kind bought is the one that pays best on the opening waves.
  EXPECT_EQ(r.kindsBuilt.front(), "Crossbow");
  // Every placement costs at least the cheapest price, and no more was spent on them
  // than the start gold and the gold of three waves' kills.
  EXPECT_GE(r.goldSpent, 100 * (r.towersBuilt + r.buildingsBuilt));
  EXPECT_LE(r.goldSpent, 900 + 50 * r.enemiesKilled);
}

TEST_F(HeadlessRunTest, TakingTheSecondLifeRevivesTheBaseOnceAndTheRunStillEnds) {
  HeadlessRunOptions options;
  options.seed = 7;
  const HeadlessRunResult once = Play(options);
  ASSERT_EQ(once.outcome, "defeat");

  auto reviving = std::make_shared<RevivingPlayer>();
  options.playerObject = reviving;
  const HeadlessRunResult twice = Play(options);
  ASSERT_TRUE(twice.ok) << twice.error;
  EXPECT_EQ(twice.outcome, "defeat");
  EXPECT_TRUE(twice.revived);
  // Asked once: the second fall ends the run at once.
  EXPECT_EQ(reviving->asked, 1);
  EXPECT_GE(twice.wavesCompleted, once.wavesCompleted);
  EXPECT_GT(twice.enemiesLeaked, once.enemiesLeaked);
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(HeadlessRunTest, ARunFrozenAtSpeedZeroStopsWithALogLine) {
  HeadlessRunOptions options;
  options.seed = 5;
  // As if the game were paused for good in the second wave.
  options.onWaveStart = [](int wave) {
    if (wave == 2) Time::timeScale = 0.0f;
  };
  const HeadlessRunResult r = Play(options);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.outcome, "stopped");
  EXPECT_EQ(r.wavesCompleted, 1);
  EXPECT_TRUE(world.log().Contains("Headless run stopped: the game stayed at speed 0"));
  Time::timeScale = 1.0f;
}

}  // namespace
}  // namespace tw::testing

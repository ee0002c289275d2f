// A headless run of the real game scene with towers placed from a list at wave start, as
// `tilewarden-sim run --place` does: the towers kill enemies that otherwise walk through.
#include "engine/storage/MemoryProfileStore.h"
#include "engine/storage/Prefs.h"
#include "game/GameComponents.h"
#include "game/players/HeadlessRun.h"
#include "tests/game/towers/TowerFixture.h"

namespace tw::testing {
namespace {

HeadlessRunResult Play(const std::vector<PlacementOrder>& orders, int* placed) {
  RegisterAllComponents();
  Prefs::Use(std::make_unique<MemoryProfileStore>());
  ContentLibrary library;
  EXPECT_TRUE(library.Open(TestWorld::SourcePath("content")));
  HeadlessRunOptions options;
  options.mode = 1;
  options.seed = 3;
  options.waves = 3;
  options.onWaveStart = [&](int wave) { *placed += TowerPlacement::PlaceForWave(library, orders, wave); };
  HeadlessRunResult r = PlayHeadlessRun(library, options);
  Layers::Reset();
  return r;
}

TEST(PlacedRun, TowersPlacedAtWaveStartKillEnemies) {
  // The diagonal cells next to the base are grass whichever way the start tile is turned.
  std::vector<PlacementOrder> orders;
  for (int x : {-1, 1})
    for (int y : {-1, 1}) orders.push_back({1, TowerType::Crossbow, x, y});
  orders.push_back({1, TowerType::Morter, 2, 2});
  orders.push_back({2, TowerType::Obelisk, -2, 2});
  orders.push_back({2, TowerType::TeslaCoil, -2, -2});
  int placedNone = 0, placed = 0;
  const HeadlessRunResult bare = Play({}, &placedNone);
  const HeadlessRunResult defended = Play(orders, &placed);
  ASSERT_TRUE(bare.ok) << bare.error;
  ASSERT_TRUE(defended.ok) << defended.error;
  EXPECT_EQ(placed, 7);
  EXPECT_EQ(bare.enemiesKilled, 0);
  EXPECT_GT(defended.enemiesKilled, 0);
  EXPECT_LT(defended.enemiesLeaked, bare.enemiesLeaked);
}

}  // namespace
}  // namespace tw::testing

// Gold and mana: start values from the unlocks, the bar unit, clamps, the trailing loss
// bar, regeneration ticks and the bonus HUD.
#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "game/economy/ResourceManager.h"
#include "game/enemies/MonsterManager.h"
#include "game/enemies/SpawnManager.h"
#include "tests/support/TestWorld.h"

namespace tw::testing {
namespace {

// Checks the gold and mana rules on a small world of its own, reading the results from the HUD
// strings and bar values that the manager keeps. A test first stores its unlocks in Prefs and only
// then calls Make, because the manager turns them into start values as it starts. Prefs outlive a
// single test, so they are emptied both before and after each one. Regeneration is driven by the
// wave flag and by running world time.
class ResourceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::DeleteAll(); }
  void TearDown() override { Prefs::DeleteAll(); }
  ResourceManager* Make() {
    waves = world.Create("SpawnManager")->AddComponent<SpawnManager>();
    monsters = world.Create("MonsterManager")->AddComponent<MonsterManager>();
    auto* r = world.Create("ResourceManager")->AddComponent<ResourceManager>();
    // Emptied before the first frame, so that what is there after Make comes from the manager's
    // own first tick.
    r->mana = 0;
    world.Step();
    return r;
  }
  TestWorld world;
  SpawnManager* waves = nullptr;
  MonsterManager* monsters = nullptr;
};

TEST_F(ResourceManagerTest, FreshProfile) {
  ResourceManager* fresh = Make();
  EXPECT_EQ(fresh->gold, 900);
  EXPECT_EQ(fresh->maxMana, 100);
  EXPECT_EQ(fresh->goldString, "金币: 900");
  EXPECT_EQ(fresh->manaString, "法力: 0/100 (+0/s)");
}

TEST_F(ResourceManagerTest, FullUnlocks) {
  // Ten gold unlocks of 100 each raise 900 to 1900, and five mana unlocks of 20 each raise 100 to
  // 200.
  for (int i = 1; i <= 10; ++i) Prefs::SetInt("StartGold" + std::to_string(i), 1);
  for (int i = 1; i <= 5; ++i) Prefs::SetInt("MaxMana" + std::to_string(i), 1);
  ResourceManager* r = Make();
  EXPECT_EQ(r->gold, 1900);
  EXPECT_EQ(r->maxMana, 200);
}

TEST_F(ResourceManagerTest, BarUnitChangesAtFiveHundred) {
  ResourceManager* r = Make();
  // 100 + 399 = 499 still counts in units of 20, giving a width of 24.95. One more point reaches
  // 500, the unit becomes 100 and the width drops to 5.
  r->AddMaxMana(399);
  EXPECT_EQ(r->BarUnit(), 20.0f);
  EXPECT_FLOAT_EQ(r->maskBarWidth, 499.0f / 20);
  r->AddMaxMana(1);
  EXPECT_EQ(r->BarUnit(), 100.0f);
  EXPECT_FLOAT_EQ(r->maskBarWidth, 5.0f);
  // The scale works out to 100 × 200 / 500 = 40.
  EXPECT_FLOAT_EQ(r->maskBarScaleX, 100.0f * 200 / 500);
}

TEST_F(ResourceManagerTest, ManaClampsBothWays) {
  ResourceManager* r = Make();
  r->AddMana(1000);
  EXPECT_EQ(r->mana, 100);
  r->AddMana(-1000);
  EXPECT_EQ(r->mana, 0);
  // A lowered cap only takes effect at the next gain.
  r->AddMana(100);
  r->AddMaxMana(-30);
  EXPECT_EQ(r->manaString, "法力: 100/70 (+0/s)");
  // A gain can therefore lower the mana: 100 + 1 is cut to the new cap of 70.
  r->AddMana(1);
  EXPECT_EQ(r->mana, 70);
}

TEST_F(ResourceManagerTest, SpentManaDrainsTheLossBarInGameTime) {
  ResourceManager* r = Make();
  r->AddMana(100);
  r->SpendMana(30);
  // The mana bar drops at once to 70 / 20 = 3.5 units, while the loss value still stands at the
  // 100 from before.
  EXPECT_FLOAT_EQ(r->manaBarWidth, 70.0f / 20);
  EXPECT_FLOAT_EQ(r->manaLoss, 100.0f);
  world.Run(1.0f);
  EXPECT_NEAR(r->manaLoss, 80.0f, 0.5f);
  world.Run(1.0f);
  // The loss fell by about 20 in the first second; now it has to stop at the 70 that is left and
  // not run below it.
  EXPECT_FLOAT_EQ(r->manaLoss, 70.0f);
}

TEST_F(ResourceManagerTest, WithoutFlatRegenerationThePercentNeverTicks) {
  ResourceManager* r = Make();
  // The percentage only adds to a flat tick. Without a flat rate no tick happens, even in a wave.
  r->AddPercentManaGathering(0.5f);
  waves->combat = true;
  world.Run(5.0f);
  EXPECT_EQ(r->mana, 0);
}

TEST_F(ResourceManagerTest, FlatRegenerationTicksOncePerSecondOfWave) {
  Prefs::SetInt("ManaGen1", 1);
  Prefs::SetInt("ManaGen2", 1);
  ResourceManager* r = Make();
  EXPECT_EQ(r->mana, 2);  // the tick of the first frame
  world.Run(3.0f);
  EXPECT_EQ(r->mana, 2);  // no wave: the timer holds
  // A tick comes the frame after the timer runs out: a second and a frame apart.
  waves->combat = true;
  // Three ticks of 2 fit into this time, 2 + 6 = 8; the extra 0.2 seconds make room for the added
  // frames.
  world.Run(3.2f);
  EXPECT_EQ(r->mana, 8);
}

TEST_F(ResourceManagerTest, HudShowsPercentWithTheFactorOf101) {
  ResourceManager* r = Make();
  // 0.07 × 101 is 7.07 and 0.5 × 101 is 50.5, and the fraction is dropped from both. Without a
  // mana drop on death the second line stays empty.
  r->manaMaxRegenPercent = 0.07f;
  r->UpdateManaHUD();
  EXPECT_EQ(r->manaHUDString, "+7%/s\n");
  r->manaMaxRegenPercent = 0.5f;
  monsters->manaDropOnDeath = 0.1f;
  r->UpdateManaHUD();
  EXPECT_EQ(r->manaHUDString, "+50%/s\n10%/kill");
}

TEST_F(ResourceManagerTest, GoldOperations) {
  ResourceManager* r = Make();
  EXPECT_TRUE(r->CheckMoney(900));
  EXPECT_FALSE(r->CheckMoney(901));
  r->Spend(400);
  // A negative amount takes gold away: 900 - 400 - 100 = 400.
  r->AddMoney(-100);
  EXPECT_EQ(r->gold, 400);
  EXPECT_EQ(r->goldString, "金币: 400");
  r->AddManaPercentMax(0.155f);  // floor(15.5)
  EXPECT_EQ(r->mana, 15);
}

}  // namespace
}  // namespace tw::testing

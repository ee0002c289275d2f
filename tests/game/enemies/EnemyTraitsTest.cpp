// Battle cries, the health bar's model, the walk animator, and arrival at the base.
#include <cmath>

#include "game/enemies/WalkAnimator.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace tw::testing {
namespace {

using TraitsTest = EnemyTest;

// The released enemies take over the waypoint the dying one was heading for, so they walk on from
// where it fell instead of starting the path again. Each lands within half a unit of it in x and z
// and at the same height.
TEST_F(TraitsTest, DeathCryReleasesEnemiesThatWalkOnAndCount) {
  Enemy* e = Spawn({.health = 5}, {4, 0, 0});
  BattleCry* cry = AddCry(e, BattleCryTrigger::Death);
  GameObject* small = Template({.health = 20});
  // The same template listed twice gives two separate enemies.
  cry->enemiesToSpawn = {small, small};
  world.Step();
  Hit(e, 10, 1, 1, 1);
  ASSERT_TRUE(e->dead);
  EXPECT_TRUE(cry->triggered);
  std::vector<Enemy*> released;
  director->currentEnemies.ForEach([&](const Ref<Enemy>& r) {
    // Skips references whose enemy is gone. The count of two below also shows that the dead enemy
    // no longer takes part.
    if (r) released.push_back(r.Get());
  });
  ASSERT_EQ(released.size(), 2u);
  for (Enemy* r : released) {
    EXPECT_EQ(r->health, 20);
    EXPECT_EQ(r->pathfinder->currentWaypoint.Get(), path[1]);
    const glm::vec3 offset = r->transform()->position() - glm::vec3(4, 0, 0);
    EXPECT_LE(std::fabs(offset.x), 0.5f);
    EXPECT_LE(std::fabs(offset.z), 0.5f);
    EXPECT_EQ(offset.y, 0.0f);
  }
}

// With a radius of 3 the cry reaches the enemy 2 units away and the crier itself, but not the one
// at 9.
TEST_F(TraitsTest, SpawnCryFortifiesEveryoneInRangeOnce) {
  Enemy* near = Spawn({}, {2, 0, 0});
  Enemy* far = Spawn({}, {9, 0, 0});
  Enemy* crier = Spawn({}, {0, 0, 0});
  BattleCry* cry = AddCry(crier, BattleCryTrigger::Spawn, 3);
  cry->fortifyTime = 5;
  cry->hastePercentage = 0.2f;
  world.Step();  // the crier's first frame
  EXPECT_TRUE(cry->triggered);
  EXPECT_NEAR(crier->fortifiedTime, 5.0f, 0.05f);
  EXPECT_NEAR(near->fortifiedTime, 5.0f, 0.05f);
  EXPECT_FLOAT_EQ(far->fortifiedTime, 0.0f);
  EXPECT_GT(near->hastePercentage, 0.19f);
  // A cry fires once. A second firing would add up to about 10 seconds, still under the cap of 12,
  // so it would show here.
  crier->CheckBattleCries(BattleCryTrigger::Spawn);
  EXPECT_NEAR(crier->fortifiedTime, 5.0f, 0.05f);
}

TEST_F(TraitsTest, BreakCriesFireOnTheHitThatEmptiesTheLayer) {
  Enemy* e = Spawn({.health = 100, .armor = 10, .shield = 10});
  BattleCry* shieldCry = AddCry(e, BattleCryTrigger::ShieldBreak);
  BattleCry* armorCry = AddCry(e, BattleCryTrigger::ArmorBreak);
  // No step runs in this test, so this one second of fortification lasts through all the hits that
  // follow.
  shieldCry->fortifyTime = 1;
  Hit(e, 9, 1, 1, 1);
  EXPECT_FALSE(shieldCry->triggered);
  Hit(e, 1, 1, 1, 1);
  EXPECT_TRUE(shieldCry->triggered);
  EXPECT_FALSE(armorCry->triggered);
  Hit(e, 10, 1, 1, 1);
  EXPECT_FALSE(armorCry->triggered);  // fortified: 10 - 5 = 5 of 10 armor
  // The second reduced hit takes the other 5 armor, and only then is the layer empty.
  Hit(e, 10, 1, 1, 1);
  EXPECT_TRUE(armorCry->triggered);

  // An enemy that never had armor has no layer to break, so having zero armor after a hit is not
  // enough to fire the cry.
  Enemy* bare = Spawn({.health = 100});
  BattleCry* never = AddCry(bare, BattleCryTrigger::ArmorBreak);
  Hit(bare, 10, 1, 1, 1);
  EXPECT_FALSE(never->triggered);
}

TEST_F(TraitsTest, NearEndCryFiresOnReachingAWaypointCloseToTheBase) {
  // The waypoints lie 30, 20, 10 and 0 from the base.
  Enemy* e = Spawn({.speed = 10}, {0, 0, 0});
  BattleCry* cry = AddCry(e, BattleCryTrigger::NearEnd);
  // At 10 a second the enemy is only at x = 5 and has not reached a waypoint yet.
  world.Run(0.5f);
  EXPECT_FALSE(cry->triggered);
  world.Run(0.6f);  // past the waypoint 20 from the base
  EXPECT_TRUE(cry->triggered);
}

TEST_F(TraitsTest, HealthBarLaysOutItsSegments) {
  auto* bar = world.Create("bar")->AddComponent<HealthBar>();
  bar->SetHealth(1500, 1000, 500, 0, 1);
  // Lengths are health divided by this scale: 1500, 1000 and 500 become 15, 10 and 5. The frame is
  // centred, so it starts at -7.5. Health then ends at 2.5, where armor begins, and armor ends at
  // 7.5, where shield would begin.
  EXPECT_FLOAT_EQ(bar->barScaler, 100.0f);
  EXPECT_FLOAT_EQ(bar->frameSize.x, 15.0f);
  EXPECT_FLOAT_EQ(bar->frameScale.x, 3.0f / 18.0f);
  EXPECT_FLOAT_EQ(bar->healthSize.x, 10.0f);
  EXPECT_FLOAT_EQ(bar->armorSize.x, 5.0f);
  EXPECT_FLOAT_EQ(bar->armorX, 2.5f);
  EXPECT_FLOAT_EQ(bar->shieldX, 7.5f);
  bar->UpdateFortified(6);
  // 6 of the 12 seconds that count as full.
  EXPECT_NEAR(bar->fortFill, 0.5f, 1e-4f);

  // The trailing segment shrinks towards the remaining total at 4 units a second.
  bar->UpdateHealth(500, 500, 0, 0, true, false, false, 7, 0, 0);
  EXPECT_FLOAT_EQ(bar->dmg, 15.0f);
  EXPECT_TRUE(bar->bleedShown);
  EXPECT_EQ(bar->bleedCount, "7");
  // 15 - 4 = 11 after one second. Another 4 would give 7, but the segment stops at the remaining
  // total, (500 + 500) / 100 = 10.
  world.Run(1.0f);
  EXPECT_NEAR(bar->dmg, 11.0f, 1e-3f);
  world.Run(1.0f);
  EXPECT_FLOAT_EQ(bar->dmg, 10.0f);
}

TEST_F(TraitsTest, WalkAnimatorStridesWithTheSpeedAndHoldsWhenFrozen) {
  Enemy* e = Spawn({.speed = 2});
  GameObject* facing = world.Create("facing", e->transform());
  GameObject* art = world.Create("art", facing->transform());
  auto* walk = e->gameObject()->AddComponent<WalkAnimator>();
  walk->directionalTransform = facing->transform();
  walk->artTransform = art->transform();
  // Without variation every stride has the same length, so the expected step can be worked out
  // exactly.
  walk->strideVariationPercentage = 0;
  world.Run(0.5f);
  // 25 fixed steps of 2 × 0.02 over a stride of 1: one whole stride, at the top.
  EXPECT_NEAR(walk->step, 1.0f, 1e-3f);
  EXPECT_NEAR(art->transform()->localPosition().y, 1.0f, 1e-3f);
  EXPECT_NEAR(facing->transform()->forward().x, 1.0f, 1e-4f);
  e->Freeze();
  // Lets the freeze take hold before the step is noted. The half second after it stays within the
  // one second of freezing.
  world.Step();
  const float step = walk->step;
  world.Run(0.5f);
  EXPECT_FLOAT_EQ(walk->step, step);
}

}  // namespace
}  // namespace tw::testing

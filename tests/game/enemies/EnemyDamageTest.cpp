// The enemy's damage operation: layers and overflow, critical tiers, fortify, stacks,
// pops, the killing blow, death payout and refused hits.
#include <map>

#include "engine/core/Random.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace tw::testing {
namespace {

using DamageTest = EnemyTest;

// Hits single enemies with known numbers and compares layers, stacks, gold and statistics with
// values worked out by hand. Damage meets shield, armor and health in that order, and what one
// layer does not use up carries on to the next. Scripted random draws are used up in sequence, the
// stun draw first and then one for each critical tier tried, so a script that aims at a critical
// hit has to begin with a stun draw. Bonuses are set on the managers before the hit. Hit is the
// short form, and TakeDamage is called directly where stacks, critical chance or stun matter.
struct LayerCase {
  const char* name;
  int shield, armor, health;
  int base, h, a, s;
  int shieldAfter, armorAfter, healthAfter;
};

TEST_F(DamageTest, HitsLandOnTheFirstLayerAndOverflowCarriesOn) {
  // What carries on is divided by the multiplier of the broken layer and cut to a whole base. In
  // the second row 5 × 3 = 15 breaks a shield of 10; the leftover 5 / 3 gives base 1, which takes
  // 1 × 2 from the armor. In the first row the leftover 2 / 3 gives 0, so the hit ends there.
  const LayerCase cases[] = {
      {"no leftover after the shield breaks", 10, 20, 100, 4, 1, 2, 3, 0, 20, 100},
      {"leftover 5 over multiplier 3 carries base 1", 10, 20, 100, 5, 1, 2, 3, 0, 18, 100},
      {"an empty armor layer is skipped", 5, 0, 50, 10, 1, 1, 1, 0, 0, 45},
      {"armor overflow reaches health", 0, 10, 50, 12, 1, 1, 1, 0, 0, 48},
      {"overflow crosses two layers", 5, 5, 50, 20, 1, 1, 1, 0, 0, 40},
      {"a zero multiplier deals nothing and carries nothing", 10, 0, 50, 5, 1, 1, 0, 10, 0, 50},
      {"health takes the hit once shield and armor are gone", 0, 0, 50, 3, 4, 9, 9, 0, 0, 38},
  };
  for (const LayerCase& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy* e = Spawn({.health = c.health, .armor = c.armor, .shield = c.shield});
    // The multipliers go in as health, armor, shield, the reverse of the order in which the layers
    // are struck.
    Hit(e, c.base, c.h, c.a, c.s);
    EXPECT_EQ(e->shield, c.shieldAfter);
    EXPECT_EQ(e->armor, c.armorAfter);
    EXPECT_EQ(e->health, c.healthAfter);
  }
}

TEST_F(DamageTest, TrackerBooksWholeLayerHitsButOnlyRemainingHealth) {
  Enemy* e = Spawn({.health = 30, .armor = 0, .shield = 10});
  Hit(e, 25, 1, 1, 1);  // 25 on shield, overflow 15 on health
  Enemy* f = Spawn({.health = 30});
  Hit(f, 50, 1, 1, 1, TowerType::Morter);
  // The vector holds health damage in x and shield damage in z, both in thousands. The shield is
  // booked with the full 25 although it had only 10, while the blow of 50 on 30 health counts as
  // 30.
  const glm::vec3 crossbow = tracker->towerDamage[static_cast<int>(TowerType::Crossbow)];
  EXPECT_FLOAT_EQ(crossbow.z, 25 / 1000.0f);
  EXPECT_FLOAT_EQ(crossbow.x, 15 / 1000.0f);
  EXPECT_FLOAT_EQ(tracker->towerDamage[static_cast<int>(TowerType::Morter)].x, 30 / 1000.0f);
}

struct CritCase {
  const char* name;
  float critChance;
  // The stun draw, then one draw per tier tried.
  std::vector<double> draws;
  // The factor on the damage, with 1 standing for no critical hit.
  int multiplier;
};

TEST_F(DamageTest, CriticalTiersOpenAboveHalfAndOne) {
  // Tiers are tried from four times downwards and the first success ends the search. A chance of
  // 1.2 opens four times at 1.2 - 1 = 0.2 and the lower two at 0.5 each. At 0.3 the upper two stay
  // shut even for a draw of 0.0, yet each still uses one up. A draw equal to the limit misses.
  const CritCase cases[] = {
      {"0.3 doubles below 0.3", 0.3f, {0.9, 0.0, 0.0, 0.29}, 2},
      {"0.3 never triples or quadruples", 0.3f, {0.9, 0.0, 0.0, 0.3}, 1},
      {"1.2 quadruples below 0.2", 1.2f, {0.9, 0.19}, 4},
      {"1.2 triples below 0.5", 1.2f, {0.9, 0.21, 0.49}, 3},
      {"1.2 doubles below 0.5", 1.2f, {0.9, 0.5, 0.5, 0.49}, 2},
      {"1.2 misses every tier", 1.2f, {0.9, 0.5, 0.5, 0.5}, 1},
      {"no chance, no critical hit", 0.0f, {0.9, 0.0, 0.0, 0.0}, 1},
  };
  for (const CritCase& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy* e = Spawn({.health = 1000});
    const int crits = sfx->playCounts[static_cast<int>(Sound::CritBig)];
    // Draws left over from an earlier case or from spawning would shift the order of this one.
    Random::ClearScript();
    for (double d : c.draws) Random::Script({d});
    e->TakeDamage(TowerType::Crossbow, 10, 1, 1, 1, 0, 0, 0, 0, c.critChance, 0);
    EXPECT_EQ(1000 - e->health, 10 * c.multiplier);
    // The sound plays once per critical hit, whichever tier it reached.
    EXPECT_EQ(sfx->playCounts[static_cast<int>(Sound::CritBig)] - crits, c.multiplier > 1 ? 1 : 0);
  }
}

TEST_F(DamageTest, CriticalTierFrequenciesFollowTheOpenedTiers) {
  // Enough health for every hit: 20000 hits of at most 4 take no more than 80000.
  Enemy* e = Spawn({.health = 1 << 30});
  std::map<int, int> seen;
  const int hits = 20000;
  for (int i = 0; i < hits; ++i) {
    const int before = e->health;
    e->TakeDamage(TowerType::Crossbow, 1, 1, 1, 1, 0, 0, 0, 0, 1.2f, 0);
    // With base 1 the health lost equals the tier's factor, so it serves as the key.
    ++seen[before - e->health];
  }
  // 0.2 for "!!!", then half of the rest for "!!", half of that for "!", the rest plain.
  EXPECT_NEAR(seen[4] / double(hits), 0.2, 0.015);
  EXPECT_NEAR(seen[3] / double(hits), 0.4, 0.015);
  EXPECT_NEAR(seen[2] / double(hits), 0.2, 0.015);
  EXPECT_NEAR(seen[1] / double(hits), 0.2, 0.015);
}

TEST_F(DamageTest, BleedingEnemiesTakeTheBleedingCriticalBonus) {
  monsters->bleedingCritChance = 0.5f;
  Enemy* e = Spawn({.health = 1000});
  e->bleed = 100;  // bleeding: health multiplier +1
  // The hit brings no critical chance of its own, so the draw of 0.4 doubles only because bleeding
  // adds 0.5.
  Random::Script({0.9, 0.0, 0.0, 0.4});
  e->TakeDamage(TowerType::Crossbow, 10, 1, 1, 1, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(1000 - e->health, 2 * 10 * 2);
}

TEST_F(DamageTest, FortifyTakesFiveOffTheBaseBeforeTheFloor) {
  Enemy* e = Spawn({.health = 1000});
  e->Fortify(5);
  // The order matters: taking 5 off after multiplying would give 12 - 5 = 7 damage instead of 4.
  Hit(e, 3, 4, 1, 1);  // base 3 - 5 floored to 1, times 4
  EXPECT_EQ(e->health, 996);
  Hit(e, 10, 2, 1, 1);  // base 5, times 2
  EXPECT_EQ(e->health, 986);
}

TEST_F(DamageTest, StunFreezesAndFrozenEnemiesTakeTheStunBonus) {
  monsters->bonusDamageOnStun = 3;
  Enemy* e = Spawn({.health = 1000});
  // Just below the stun chance of 0.5, so the enemy freezes and the base becomes 2 + 3 = 5 within
  // this same hit.
  Random::Script({0.49});
  e->TakeDamage(TowerType::Frost, 2, 1, 1, 1, 0, 0, 0, 0, 0, 0.5f);
  EXPECT_FLOAT_EQ(e->freezeTime, 1.0f);
  EXPECT_EQ(e->health, 995);  // frozen by the stun draw before the base is worked out
}

TEST_F(DamageTest, HitsAddStacksAndSlowPerPointDealt) {
  monsters->poisonSlowPercent = 0.5f;
  Enemy* e = Spawn({.health = 1000});
  // After the three multipliers come slow, bleed, burn, poison, critical chance and stun chance.
  // The slow is 7 points × 2 ÷ 100 = 0.14.
  e->TakeDamage(TowerType::Crossbow, 7, 1, 1, 1, 2.0f, 0.5f, 1.0f, 0.0f, 0, 0);
  EXPECT_EQ(e->bleed, 3);  // trunc(7 × 0.5)
  EXPECT_EQ(e->burn, 7);
  EXPECT_FLOAT_EQ(e->currentSlowPercentage, 0.14f);
  Enemy* f = Spawn({.health = 1000});
  f->TakeDamage(TowerType::PoisonSprayer, 10, 1, 1, 1, 0, 0, 0, 1.0f, 0, 0);
  EXPECT_EQ(f->poison, 10);
  EXPECT_FLOAT_EQ(f->currentSlowPercentage, 0.05f);  // 0.5 × 1 × 10 ÷ 100
}

TEST_F(DamageTest, KillingBlowAppliesNothingAndPaysOnce) {
  monsters->bleedPop = 0.5f;
  Enemy* e = Spawn({.health = 10});
  e->bleed = 8;
  const int gold = resources->gold;
  Random::Script({0.9, 0.0, 0.0, 0.0});  // a critical hit
  e->TakeDamage(TowerType::Crossbow, 20, 1, 1, 1, 5.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0);
  EXPECT_TRUE(e->dead);
  EXPECT_EQ(e->bleed, 8);  // no stacks added, no pop set off
  EXPECT_EQ(e->burn, 0);
  EXPECT_FLOAT_EQ(e->currentSlowPercentage, 0.0f);
  // The enemy leaves the list within the killing call, before a frame passes.
  EXPECT_FALSE(director->currentEnemies.Contains(Ref<Enemy>(e)));
  EXPECT_EQ(resources->gold - gold, 1 + 1);  // level 1, one tower kind

  // A blow on a dead enemy is refused: it is logged and pays nothing, so the gold stays at the 2
  // from the kill.
  Hit(e, 20, 1, 1, 1);
  EXPECT_EQ(world.log().Count("Dead enemy taking damage"), 1);
  EXPECT_EQ(resources->gold - gold, 2);
  world.Step();
  EXPECT_EQ(director->currentEnemies.Count(), 0u);
}

TEST_F(DamageTest, CriticalHitsSetOffPopsAsDamageOverTime) {
  // Half of 9 stacks is 4.5, cut to 4, which leaves 5.
  monsters->bleedPop = 0.5f;
  Enemy* e = Spawn({.health = 1000});
  e->bleed = 9;
  Random::Script({0.9, 0.0, 0.0, 0.0});
  e->TakeDamage(TowerType::Crossbow, 10, 1, 1, 1, 0, 0, 0, 0, 0.5f, 0);
  // The critical hit: 20 × (1 + 1 bleeding); the pop: 4 stacks as base 1 × (4 + 1).
  EXPECT_EQ(e->bleed, 5);
  EXPECT_EQ(e->health, 1000 - 40 - 5);
  // The pop is booked under DOT and not under the tower whose hit set it off.
  EXPECT_FLOAT_EQ(tracker->towerDamage[static_cast<int>(TowerType::DOT)].x, 5 / 1000.0f);

  Enemy* f = Spawn({.health = 1000});
  f->bleed = 9;
  Hit(f, 10, 1, 1, 1);  // no critical hit: nothing pops
  EXPECT_EQ(f->bleed, 9);
}

TEST_F(DamageTest, BurnAndPoisonPopsHitTheirOwnLayersHarder) {
  // A share of 1.0 uses up every stack. With 1000 on the shield nothing reaches the other layers,
  // so the shield alone shows the sum of the three hits, 40 + 6 + 6 = 52.
  monsters->burnPop = 1.0f;
  monsters->poisonPop = 1.0f;
  Enemy* e = Spawn({.health = 1000, .armor = 1000, .shield = 1000});
  e->burn = 10;
  e->poison = 6;
  Random::Script({0.9, 0.0, 0.0, 0.0});
  e->TakeDamage(TowerType::Crossbow, 10, 1, 1, 1, 0, 0, 0, 0, 0.5f, 0);
  // Critical 20 × (1 + 1 poisoned) on shield; burn pop of 10 stacks: shield 1 × (5 + 1
  // still poisoned); poison pop of 6 stacks, taken off before it lands: shield 1 × 6.
  EXPECT_EQ(e->burn, 0);
  EXPECT_EQ(e->poison, 0);
  EXPECT_EQ(e->shield, 1000 - 40 - 6 - 6);
}

TEST_F(DamageTest, DeathPaysOneGoldPerDistinctTowerKind) {
  resources->enemyBonusGoldDrop = 1;
  monsters->extraGoldDrop = 4;
  monsters->manaDropOnDeath = 0.1f;
  Enemy* e = Spawn({.health = 100, .level = 3});
  e->bonusGoldDrop = 1;
  world.Step();  // the first frame adds the run's gold-per-kill unlocks
  EXPECT_EQ(e->bonusGoldDrop, 2);
  const int gold = resources->gold;
  const int mana = resources->mana;
  Hit(e, 10, 1, 1, 1, TowerType::Crossbow);
  Hit(e, 10, 1, 1, 1, TowerType::Crossbow);
  Hit(e, 10, 1, 1, 1, TowerType::DOT);
  Hit(e, 100, 1, 1, 1, TowerType::Morter);
  ASSERT_TRUE(e->dead);
  // Level 3, the bonus of 2, two tower kinds and the extra 4 make 11. The second Crossbow hit adds
  // no kind, and damage over time does not count as one. The first three parts are booked as
  // Monster income, the extra as Bonus.
  EXPECT_EQ(resources->gold - gold, 3 + 2 + 2 + 4);
  EXPECT_EQ(resources->mana - mana, resources->maxMana / 10);
  EXPECT_EQ(tracker->income[static_cast<int>(IncomeType::Monster)], 7);
  EXPECT_EQ(tracker->income[static_cast<int>(IncomeType::Bonus)], 4);
  EXPECT_EQ(sfx->playCounts[static_cast<int>(Sound::CoinLong)], 1);
}

TEST_F(DamageTest, EnemiesThatDropNoGoldStillChime) {
  Enemy* e = Spawn({.health = 5});
  e->dropsGold = false;
  const int gold = resources->gold;
  Hit(e, 10, 1, 1, 1);
  EXPECT_TRUE(e->dead);
  EXPECT_EQ(resources->gold, gold);
  EXPECT_EQ(sfx->playCounts[static_cast<int>(Sound::CoinLong)], 1);
}

TEST_F(DamageTest, DeathLeavesItsDeathObjectBehind) {
  auto remains = std::make_unique<GameObject>("remains");
  Enemy* e = Spawn({.health = 5}, {3, 0, 0});
  e->deathObjectSpawn = remains.get();
  Hit(e, 10, 1, 1, 1);
  // The copy is there without another frame, keeps the template's name and stands where the enemy
  // died.
  GameObject* copy = world.scene().Find("remains");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->position(), glm::vec3(3, 0, 0));
}

TEST_F(DamageTest, CurrentHealthIsTheShareOfAllThreeLayers) {
  Enemy* e = Spawn({.health = 50, .armor = 30, .shield = 20});
  EXPECT_FLOAT_EQ(e->CurrentHealth(), 1.0f);
  Hit(e, 20, 1, 1, 1);
  // The hit of 20 uses up the shield exactly, leaving 80 of the 100 points the three layers had
  // together.
  EXPECT_FLOAT_EQ(e->CurrentHealth(), 0.8f);
}

}  // namespace
}  // namespace tw::testing

// The tower core: figures from height and bonuses, the target choice, the shot timer
// and its mana rule, experience, levels and the level purchases.
#include <cmath>

#include "game/economy/BuildingManager.h"
#include "game/economy/House.h"
#include "tests/game/towers/TowerFixture.h"

namespace tw::testing {
namespace {

using TowerCore = TowerTest;

TEST_F(TowerCore, HeightBonusRoundsHalvesToEven) {
  struct Case {
    float y;
    int bonus;
  };
  // 3y - 1: 0, 1, 0.5 -> 0, 1.5 -> 2.
  for (const Case c : {Case{1.0f / 3.0f, 0}, Case{2.0f / 3.0f, 1}, Case{0.5f, 0}, Case{5.0f / 6.0f, 2}}) {
    Tower* t = Place(TowerTemplate(TowerType::Crossbow, 10, 60, 4), 0, 5, c.y);
    EXPECT_EQ(t->heightBonus, c.bonus) << "y = " << c.y;
    EXPECT_EQ(t->damage, 10 + c.bonus);
    EXPECT_FLOAT_EQ(t->range, 4 + 0.5f * c.bonus);
  }
}

TEST_F(TowerCore, DamageNeverBelowZeroButMultipliersMayBe) {
  // 10 - 50 would be -40 and is held at 0, whereas the armor multiplier goes from 1 to 1 - 3 = -2
  // without a floor.
  registry->AddBonusBaseDamage(TowerType::Crossbow, -50);
  registry->AddBonusArmorDamage(TowerType::Global, -3);
  Tower* t = Place(TowerTemplate(TowerType::Crossbow, 10), 0, 5);
  EXPECT_EQ(t->damage, 0);
  EXPECT_EQ(t->armorDamage, -2);
  EXPECT_FLOAT_EQ(t->rps, 1.0f);
}

TEST_F(TowerCore, FirstFrameJoinsItsKindAtLevelOneWithDefaultPriorities) {
  Tower* tmpl = TowerTemplate(TowerType::Crossbow);
  // None of these is the default, so the check at the end can see that the first frame overwrites
  // what the template carried.
  tmpl->priorities = {Priority::多血, Priority::轻盾, Priority::标记};
  Tower* t = Place(tmpl, 0, 5);
  EXPECT_EQ(t->level, 0);
  world.Step();
  EXPECT_EQ(t->level, 1);
  EXPECT_EQ(registry->crossbow->TowerCount(), 1);
  EXPECT_TRUE(registry->towersUsed.Contains(TowerType::Crossbow));
  EXPECT_EQ(t->priorities, std::vector<Priority>(3, Priority::默认));
}

TEST_F(TowerCore, FreshTowerShootsTheEnemyClosestToTheBase) {
  Tower* t = Place(TowerTemplate(TowerType::Crossbow), 5, 2);
  world.Step();
  // Both enemies are equally far from the tower at (5, 2), so only the distance to the end, set by
  // hand below, can decide.
  Enemy* far = Spawn({4, 0, 0});
  Enemy* near = Spawn({6, 0, 0});
  far->pathfinder->distanceFromEnd = 12;
  near->pathfinder->distanceFromEnd = 10;
  t->lastTargetUpdate = 0;
  world.Step();
  EXPECT_EQ(t->currentTarget.Get(), near->gameObject());
  // A scan refills the timer with a value in this range. Tests that need a scan in the next step
  // therefore set it to 0 first.
  EXPECT_GE(t->lastTargetUpdate, Tower::kMinRescan);
  EXPECT_LE(t->lastTargetUpdate, Tower::kMaxRescan);
}

// The score multiplies powers of health, in thousands, and of the distance to the end. The
// exponent comes from the first slot that holds the priority: 3, 2 or 1. In the first case health
// is in slot 0 and the default first appears in slot 1, hence 2^3 / 12^2.
TEST_F(TowerCore, SlotWeightsDecideBetweenHealthAndDistance) {
  Tower* t = Place(TowerTemplate(TowerType::Crossbow), 5, 2);
  world.Step();
  Enemy* big = Spawn({4, 0, 0}, {2000});
  Enemy* small = Spawn({6, 0, 0}, {1000});
  big->pathfinder->distanceFromEnd = 12;
  small->pathfinder->distanceFromEnd = 10;
  // (2)^3 / 12^2 = 0.056 beats 1 / 10^2 = 0.01.
  t->priorities = {Priority::多血, Priority::默认, Priority::默认};
  t->lastTargetUpdate = 0;
  world.Step();
  EXPECT_EQ(t->currentTarget.Get(), big->gameObject());
  // Health in the second slot weighs squared: 2^2 / 12^3 still beats 1 / 10^3.
  t->priorities = {Priority::默认, Priority::多血, Priority::默认};
  t->lastTargetUpdate = 0;
  world.Step();
  EXPECT_EQ(t->currentTarget.Get(), big->gameObject());
  // The default now leads with exponent 3, so distance favours the small enemy, 1/1000 against
  // 1/1728, and the last slot does not overturn that.
  t->priorities = {Priority::默认, Priority::默认, Priority::少血};
  t->lastTargetUpdate = 0;
  world.Step();
  EXPECT_EQ(t->currentTarget.Get(), small->gameObject());
}

TEST_F(TowerCore, EqualScoresGoToTheFirstFoundAndTheTargetIsKeptBetweenScans) {
  Tower* t = Place(TowerTemplate(TowerType::Crossbow), 5, 2);
  world.Step();
  Enemy* first = Spawn({4, 0, 0});
  Spawn({6, 0, 0});
  t->lastTargetUpdate = 0;
  world.Step();
  EXPECT_EQ(t->currentTarget.Get(), first->gameObject());
  // Out of range, but no scan yet: still the target.
  first->transform()->SetPosition({40, 0, 40});
  world.Step();
  // The scan above refilled the timer, so this step does not look for targets again and range is
  // not checked in between.
  EXPECT_EQ(t->Target(), first->gameObject());
  // Dead reads as none at once.
  first->Die();
  EXPECT_EQ(t->Target(), nullptr);
}

TEST_F(TowerCore, TogglePriorityWrapsBothWays) {
  Tower* t = Place(TowerTemplate(TowerType::Crossbow), 5, 2);
  world.Step();
  // One step back from the first priority lands on the last, and one forward returns to the first.
  t->TogglePriority(0, -1);
  EXPECT_EQ(t->priorities[0], Priority::标记);
  t->TogglePriority(0, +1);
  EXPECT_EQ(t->priorities[0], Priority::默认);
  // A tower has three slots; an index past them must be turned away before the vector is touched.
  t->TogglePriority(7, +1);  // no such slot: nothing happens
  // All three slots hold the default again, so its first slot gives 3. A priority found in no slot
  // scales by 1, which leaves its factor as it is.
  EXPECT_EQ(t->PriorityScale(Priority::默认), 3);
  EXPECT_EQ(t->PriorityScale(Priority::标记), 1);
}

TEST_F(TowerCore, IdleTowerFiresAtOnceThenWaitsAFullInterval) {
  Tower* tmpl = TowerTemplate(TowerType::Crossbow, 10, 60);
  tmpl->projectile = BoltTemplate();
  Tower* t = Place(tmpl, 5, 2);
  // Two idle seconds take the timer past the 1 s interval, so the first shot needs no wait and
  // sets the timer back to 0.
  world.Run(2.0f);
  Enemy* e = Spawn({5, 0, 0});
  t->lastTargetUpdate = 0;
  world.Step();  // scan in the fixed step, shot in the same frame's update
  EXPECT_FLOAT_EQ(t->timeSinceLastShot, 0.0f);
  EXPECT_TRUE(RunUntil([&] { return e->health < 1000; }, 1.0f));
  EXPECT_EQ(Lost(e), 10);
  // Next shot only once more than 1 s has passed.
  world.Run(0.96f);
  EXPECT_EQ(Lost(e), 10);
  EXPECT_TRUE(RunUntil([&] { return Lost(e) == 20; }, 0.5f));
}

TEST_F(TowerCore, StarvedTowerSpendsNothingAndRetriesAFullIntervalLater) {
  Tower* tmpl = TowerTemplate(TowerType::Crossbow, 10, 60);
  tmpl->projectile = BoltTemplate();
  tmpl->consumesMana = true;
  tmpl->manaConsumptionRate = 0.5f;  // 5 mana a shot
  Tower* t = Place(tmpl, 5, 2);
  world.Run(2.0f);
  // One short of the 5 a shot costs.
  resources->mana = 4;
  Enemy* e = Spawn({5, 0, 0});
  t->lastTargetUpdate = 0;
  world.Step();
  EXPECT_EQ(resources->mana, 4);
  // The failed attempt resets the timer just as a shot does. Without that the tower would fire in
  // the first frame after mana reaches 5, instead of waiting out the 0.9 s below.
  EXPECT_FLOAT_EQ(t->timeSinceLastShot, 0.0f);
  resources->mana = 5;
  world.Run(0.9f);
  EXPECT_EQ(resources->mana, 5);
  EXPECT_TRUE(RunUntil([&] { return resources->mana == 0; }, 0.2f));
  EXPECT_TRUE(RunUntil([&] { return Lost(e) == 10; }, 1.0f));
}

TEST_F(TowerCore, ExperienceGoesToTheOutermostLayerAndLevelsRaiseDamage) {
  // At one shot a minute the tower does not fire during the 18 s of this test, so the shield of 10
  // stays up and keeps drawing the experience.
  Tower* t = Place(TowerTemplate(TowerType::Crossbow, 10, 1, 5), 5, 2);
  world.Step();
  Spawn({5, 0, 0}, {1000, 500, 10});
  t->lastTargetUpdate = 0;
  world.Step();
  // 0.5 + 1 / (2 × 5) = 0.6 a second; level 1 needs 10.
  world.Run(10.0f);
  EXPECT_GT(t->shieldXP, 5.0f);
  EXPECT_EQ(t->armorXP, 0.0f);
  EXPECT_EQ(t->healthXP, 0.0f);
  // 18 s at 0.6 make 10.8: the level costs 10 and about 0.8 stays in the pool, hence the check for
  // less than 1.
  world.Run(8.0f);
  EXPECT_EQ(t->level, 2);
  EXPECT_EQ(t->shieldDamageUpgrade, 1);
  EXPECT_EQ(t->damage, 11);
  EXPECT_EQ(t->shieldDamage, 2);
  EXPECT_LT(t->shieldXP, 1.0f);
}

TEST_F(TowerCore, BuyingALevelCostsTheMissingExperience) {
  registry->AddCritChanceLevelMultiplier(TowerType::Crossbow, 2);
  Tower* t = Place(TowerTemplate(TowerType::Crossbow), 5, 2);
  world.Step();
  // 2.4 are missing to the 10 of level 1, and the price rounds up to 3 gold. The bought points go
  // into the pool before the level is taken out: 7.6 + 3 - 10 = 0.6.
  t->healthXP = 7.6f;
  resources->gold = 100;
  t->BuyHealthLevel();
  EXPECT_EQ(resources->gold, 97);
  EXPECT_EQ(tracker->towerCost[int(TowerType::Crossbow)], 3);
  EXPECT_EQ(t->level, 2);
  EXPECT_NEAR(t->healthXP, 0.6f, 1e-5f);
  EXPECT_EQ(t->damage, 11);
  EXPECT_EQ(t->healthDamage, 2);
  // 2 hundredths for each level, now at level 2.
  EXPECT_FLOAT_EQ(t->critChance, 0.04f);
  // Not enough gold: nothing changes.
  resources->gold = 5;
  // The armor pool is empty, so the whole threshold would have to be paid, and 5 gold do not cover
  // it.
  t->BuyArmorLevel();
  EXPECT_EQ(t->level, 2);
  EXPECT_EQ(resources->gold, 5);
}

TEST_F(TowerCore, APoolPastItsThresholdBuysTheLevelForNothingNotForAPayout) {
  Tower* t = Place(TowerTemplate(TowerType::Crossbow), 5, 2);
  world.Step();
  // 3.5 past the threshold, so the missing amount is negative. The price has to stop at 0, or
  // buying would add gold; the surplus stays in the pool.
  t->shieldXP = 13.5f;
  t->BuyShieldLevel();
  EXPECT_EQ(resources->gold, 1000);
  EXPECT_EQ(t->level, 2);
  EXPECT_NEAR(t->shieldXP, 3.5f, 1e-5f);
}

TEST_F(TowerCore, FirstFrameFindsTheHousesBesideItAtItsOwnHeight) {
  auto house = [&](glm::vec3 at) {
    GameObject* g = world.Create("house");
    g->SetLayer(kBuildingLayer);
    g->transform()->SetPosition(at);
    g->AddComponent<BoxCollider>()->size = {0.8f, 0.6f, 0.8f};
    House* h = g->AddComponent<House>();
    h->spawnChance = 2;  // always stands
    h->spawnLevels = {0, 100};
    return h;
  };
  const float y = 1.0f / 3.0f;
  House* beside = house({6, y, 2});
  House* behind = house({5, y, 1});
  // This box is 0.6 high and its centre a third above the tower's, so it begins about 0.03 over
  // the tower's height and a look at that height passes beneath it. The house at x = 7 is two
  // cells away, out of reach.
  House* higher = house({4, y + 1.0f / 3.0f, 2});
  House* far = house({7, y, 2});
  Tower* t = Place(TowerTemplate(TowerType::Crossbow), 5, 2, y);
  world.Step();
  EXPECT_EQ(beside->defenders.size(), 1u);
  EXPECT_EQ(behind->defenders.size(), 1u);
  EXPECT_TRUE(higher->defenders.empty());
  EXPECT_TRUE(far->defenders.empty());
  EXPECT_EQ(beside->defenders[0].Get(), t);
}

TEST_F(TowerCore, ALevelGainShowsItsEffect) {
  BuildingManager* builds = world.Create("BuildingManager")->AddComponent<BuildingManager>();
  GameObject* fx = NewTemplate("levelUp");
  // The effect's template hangs on the BuildingManager, so the test has to make one before the
  // level is bought.
  builds->levelUpFX = fx;
  Tower* t = Place(TowerTemplate(TowerType::Crossbow), 5, 2);
  world.Step();
  t->BuyHealthLevel();
  ASSERT_NE(world.scene().Find("levelUp"), nullptr);
  EXPECT_EQ(world.scene().Find("levelUp")->transform()->position(), t->transform()->position());
}

TEST_F(TowerCore, DemolishRefundsAndLeavesTheKind) {
  registry->crossbow->basePrice = 50;
  registry->crossbow->priceIncrease = 25;
  Tower* t = Place(TowerTemplate(TowerType::Crossbow), 5, 2);
  // This step lets the tower join its kind and raises the price to 75; demolishing then pays 75 -
  // 25 = 50.
  world.Step();
  t->Demolish();
  // The object lasts until the end of the frame, so the second call does reach it and must find
  // the refund already paid.
  t->Demolish();  // a second tap in the same frame pays nothing more
  world.Step();
  EXPECT_EQ(resources->gold, 1050);
  EXPECT_EQ(registry->crossbow->TowerCount(), 0);
  EXPECT_EQ(tracker->towerCost[int(TowerType::Crossbow)], -50);
  // Demolished before its first frame: it never counted, so there is no refund.
  Place(TowerTemplate(TowerType::Crossbow), 6, 2)->Demolish();
  world.Step();
  EXPECT_EQ(resources->gold, 1050);
  EXPECT_EQ(registry->crossbow->currentPrice, 50);
}

}  // namespace
}  // namespace tw::testing

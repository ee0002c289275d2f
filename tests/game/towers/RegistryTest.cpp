// The type-wide registry: price ladders and refunds, bonus changes that refresh every
// tower they reach, and the exact log lines for kinds without a record.
#include <functional>

#include "game/economy/BuildButtonUI.h"
#include "tests/game/towers/TowerFixture.h"

namespace tw::testing {
namespace {

using Registry = TowerTest;

TEST_F(Registry, PricesRiseWithEachStandingTowerAndDemolishRefundsTheLastPrice) {
  TowerFlyweight* f = registry->crossbow.Get();
  BuildButtonUI* button = world.Create("button")->AddComponent<BuildButtonUI>();
  f->myBuildButton = button;
  f->basePrice = 50;
  f->priceIncrease = 25;
  f->currentPrice = 50;
  Tower* tmpl = TowerTemplate(TowerType::Crossbow);
  std::vector<int> paid;
  std::vector<Tower*> towers;
  for (int i = 0; i < 3; ++i) {
    // The price is read before placing because it rises only when the new tower joins its kind, in
    // its first frame. That is also why the loop steps the world before the next reading.
    paid.push_back(f->currentPrice);
    towers.push_back(Place(tmpl, 5, 2 + i));
    world.Step();
  }
  EXPECT_EQ(paid, (std::vector<int>{50, 75, 100}));
  EXPECT_EQ(f->currentPrice, 125);
  // The sell price is one step below the current price: 125 - 25 = 100.
  EXPECT_EQ(registry->GetSellPrice(TowerType::Crossbow), 100);
  EXPECT_EQ(button->priceTextUpdates, 3);
  // The refund follows the number of towers standing, not what this one cost: the first tower was
  // bought at 50 but brings 100, taking the gold from 1000 to 1100.
  towers[0]->Demolish();
  EXPECT_EQ(resources->gold, 1100);
  EXPECT_EQ(f->currentPrice, 100);
  EXPECT_EQ(tracker->towerCost[int(TowerType::Crossbow)], -100);
}

TEST_F(Registry, GlobalBonusesReachEveryKindAndKindBonusesOnlyTheirOwn) {
  Tower* bow = Place(TowerTemplate(TowerType::Crossbow, 10), 5, 2);
  Tower* obelisk = Place(TowerTemplate(TowerType::Obelisk, 10), 5, 3);
  // Both towers must have joined their kinds before the bonuses change, since the checks below
  // expect new figures without another step.
  world.Step();
  registry->AddBonusBaseDamage(TowerType::Global, 2);
  // A kind's reading includes the global share, though nothing was added to Obelisk itself.
  EXPECT_EQ(registry->GetBonusBaseDamage(TowerType::Obelisk), 2);
  EXPECT_EQ(bow->damage, 12);
  EXPECT_EQ(obelisk->damage, 12);
  registry->AddBonusBaseDamage(TowerType::Crossbow, 2);
  EXPECT_EQ(bow->damage, 14);
  EXPECT_EQ(obelisk->damage, 12);
  registry->AddCritChance(TowerType::Global, 0.1f);
  registry->AddCritChanceLevelMultiplier(TowerType::Obelisk, 5);
  registry->AddBonusRange(TowerType::Obelisk, 1.5f);
  registry->AddBonusBlast(TowerType::Global, 0.5f);
  registry->AddStunChance(TowerType::Crossbow, 0.05f);
  registry->AddBonusPoison(TowerType::Obelisk, 0.2f);
  // 0.1 from the global bonus plus 5 hundredths for each level, at level 1: 0.1 + 0.05.
  EXPECT_FLOAT_EQ(obelisk->critChance, 0.15f);
  EXPECT_FLOAT_EQ(obelisk->range, 6.5f);
  EXPECT_FLOAT_EQ(bow->blastRadius, 0.5f);
  EXPECT_FLOAT_EQ(bow->stunChance, 0.05f);
  EXPECT_FLOAT_EQ(obelisk->stunChance, 0.0f);
  EXPECT_FLOAT_EQ(obelisk->poisonPercent, 0.2f);
}

TEST_F(Registry, AManaAdditionMakesAKindConsumeManaFromItsNextShot) {
  Tower* tmpl = TowerTemplate(TowerType::Morter, 10);
  tmpl->projectile = BoltTemplate();
  Tower* t = Place(tmpl, 5, 2);
  world.Step();
  EXPECT_FALSE(t->consumesMana);
  // The standing tower changes at once. A rate of 0.1 costs one mana for this shot, hence 999 at
  // the end.
  registry->AddManaConsumption(TowerType::Morter, 0.1f);
  EXPECT_TRUE(t->consumesMana);
  EXPECT_FLOAT_EQ(t->finalManaConsumption, 0.1f);
  // Longer than the shot interval, so the tower is ready and fires in the step that finds the
  // enemy.
  world.Run(1.2f);
  Spawn({5, 0, 0});
  t->lastTargetUpdate = 0;
  world.Step();
  EXPECT_EQ(resources->mana, 999);
}

TEST_F(Registry, KindsWithoutARecordLogTheirLinesAndChangeNothing) {
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* line;
    LogLevel level;
  };
  // Failed readings still return a value, 0 for a bonus and -1 for a sell price. Global can be
  // added to, as the test above does, but not read as a kind of its own. Bonus calls log at Info;
  // selling and adding a tower share one line at Error.
  const Case cases[] = {
      {"read Siphon", [&] { EXPECT_EQ(registry->GetBonusRange(TowerType::Siphon), 0.0f); },
       "Failed to get global bonus", LogLevel::Info},
      {"read Global", [&] { EXPECT_EQ(registry->GetBonusBaseDamage(TowerType::Global), 0); },
       "Failed to get global bonus", LogLevel::Info},
      {"sell DOT", [&] { EXPECT_EQ(registry->GetSellPrice(TowerType::DOT), -1); }, "Failed to add tower to flyweight",
       LogLevel::Error},
      {"add to DOT", [&] { registry->AddBonusSlow(TowerType::DOT, 1); }, "Failed to set global bonus", LogLevel::Info},
      {"add out of range", [&] { registry->AddBonusBurn(static_cast<TowerType>(40), 1); }, "Failed to set global bonus",
       LogLevel::Info},
      {"add a Siphon tower", [&] { registry->AddNewTower(nullptr, TowerType::Siphon); },
       "Failed to add tower to flyweight", LogLevel::Error},
  };
  for (const Case& c : cases) {
    // Cleared for each case so that the count of one covers this call alone.
    world.log().Clear();
    c.call();
    ASSERT_EQ(world.log().Lines().size(), 1u) << c.what;
    EXPECT_EQ(world.log().Lines()[0].text, c.line) << c.what;
    EXPECT_EQ(world.log().Lines()[0].level, c.level) << c.what;
  }
  EXPECT_FALSE(registry->towersUsed.Contains(TowerType::Siphon));
  // The refused slow bonus for DOT must not end up in the global record instead.
  EXPECT_EQ(registry->global->bonusSlow, 0.0f);
}

}  // namespace
}  // namespace tw::testing

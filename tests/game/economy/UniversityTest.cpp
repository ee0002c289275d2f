// University research: the shared funding price, the research roll's threshold, inactive
// universities, the discoveries HUD, and the shrine's height rule.
#include "engine/core/Random.h"
#include "game/economy/Shrine.h"
#include "game/economy/UniBonusUI.h"
#include "game/economy/University.h"
#include "game/run/GameManager.h"
#include "tests/game/economy/EconomyFixture.h"

namespace tw::testing {
namespace {

using Research = EconomyTest;

TEST_F(Research, EveryFundingStepCostsTwentyMoreWhicheverLine) {
  University* u = Building<University>(0, 0, 0);
  world.Step();
  resources->gold = 100000;
  std::vector<int> costs;
  for (int i = 0; i < 3; ++i) {
    costs.push_back(u->FundingCost());
    i % 2 ? u->FundArmorStudies() : u->FundHealthStudies();
  }
  EXPECT_EQ(costs, (std::vector<int>{20, 40, 60}));
  u->healthPercent = 5;
  u->armorPercent = 3;
  u->shieldPercent = 0;
  EXPECT_EQ(u->FundingCost(), 180);
  // Short of gold: nothing changes.
  resources->gold = 179;
  u->FundShieldStudies();
  EXPECT_EQ(u->shieldPercent, 0);
  EXPECT_EQ(resources->gold, 179);
}

TEST_F(Research, ADrawAtMostTheChancePlusTheRunBonusIsADiscovery) {
  auto* hud = world.Create("UniBonusUI")->AddComponent<UniBonusUI>();
  Feature<Shrine>(1, 0, 0);
  University* u = Building<University>(0, 0, 0);
  u->layermask = Mask(kFeature);
  world.Step();
  ASSERT_TRUE(u->active);
  u->healthPercent = 10;
  // universityBonus 2 comes from a card; the fixture has no run controller, so the
  // bonus is put into the line here.
  u->healthPercent += 2;
  Random::Script({12.0, 100.0, 100.0});
  u->Research();
  EXPECT_EQ(u->healthGained, 1);
  EXPECT_EQ(towers->global->bonusHealthDamage, 1);
  EXPECT_EQ(LastText(), "新发现!");
  Random::Script({12.01, 100.0, 0.0});
  u->Research();
  EXPECT_EQ(u->healthGained, 1);
  EXPECT_EQ(u->shieldGained, 1);
  Random::Script({0.0, 100.0, 100.0});
  u->Research();
  EXPECT_EQ(hud->shownText, "+2HD\n+1SD");
  EXPECT_EQ(achievements->discoveries, 3);
}

TEST_F(Research, OnlyAShrineAtOrBelowTheUniversityMakesItActive) {
  struct Case {
    float shrine;
    bool active;
  };
  for (const Case c : {Case{-1.0f / 3, true}, Case{0, true}, Case{1.0f / 3, false}}) {
    Shrine* s = Feature<Shrine>(0, 1, c.shrine);
    University* u = Building<University>(0, 0, 0);
    u->layermask = Mask(kFeature);
    world.Step();
    EXPECT_EQ(u->active, c.active) << c.shrine;
    if (!c.active) {
      // An inactive university never rolls.
      Random::Script({0.0, 0.0, 0.0});
      u->Research();
      EXPECT_EQ(u->healthGained + u->armorGained + u->shieldGained, 0);
      EXPECT_EQ(Random::ScriptedLeft(), 3u);
      Random::ClearScript();
    }
    Destroy(s->gameObject());
    Destroy(u->gameObject());
    world.Step();
  }
}

}  // namespace
}  // namespace tw::testing

// Income buildings: the house's pay and forecast, the haunted house's drain and tax, the
// mine's vein and height rule, mana banks with card bonuses, and siphons without crystals.
#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "game/economy/Grave.h"
#include "game/economy/HauntedHouse.h"
#include "game/economy/House.h"
#include "game/economy/IncomeGenerator.h"
#include "game/economy/IronVein.h"
#include "game/economy/ManaBank.h"
#include "game/economy/ManaSiphon.h"
#include "game/economy/Mine.h"
#include "game/presentation/SimpleUI.h"
#include "game/towers/Tower.h"
#include "tests/game/economy/EconomyFixture.h"

namespace tw::testing {
namespace {

using IncomeBuildings = EconomyTest;

// Puts an income building on the shared fixture, gives it a frame to look at its surroundings,
// then runs time or asks for income and reads the change in gold or mana. Masks and rates are set
// between creating a building and that first step, because neighbours are looked for and caps
// added then. Gold is compared with an amount read just before, so the start value does not
// matter. Here three defenders in wave 5 pay 3 × 5 = 15, and the forecast for wave 6 is 3 × 6 =
// 18.
TEST_F(IncomeBuildings, HousePaysDefendersTimesWaveAndForecastsTheNextGift) {
  House* house = Feature<House>(0, 0, 0, kBuilding);
  IncomeGenerator* gen = house->gameObject()->AddComponent<IncomeGenerator>();
  house->myIncomeGenerator = gen;
  std::unique_ptr<GameObject> panel = std::make_unique<GameObject>("panel");
  SimpleUI* ui = panel->AddComponent<SimpleUI>();
  ui->discriptionText = panel->AddComponent<Label>();
  house->UIObject = panel.get();
  world.Step();
  ASSERT_TRUE(house->spawned);
  for (int i = 0; i < 3; ++i) house->AddDefender(world.Create("tower")->AddComponent<Tower>());
  house->AddDefender(house->defenders[0].Get());  // no double count
  waves->level = 5;
  const int gold = resources->gold;
  // The recount hands the number of defenders to the generator as its factor per wave, so it has
  // to come before the income is asked for.
  house->CheckTowers();
  gen->GenerateIncome();
  EXPECT_EQ(resources->gold - gold, 15);
  EXPECT_EQ(tracker->income[int(IncomeType::House)], 15);
  EXPECT_EQ(LastText(), "+15金币");
  house->SpawnUI();
  world.Step();
  SimpleUI* shown = nullptr;
  for (SimpleUI* s : FindObjectsOfType<SimpleUI>()) shown = s;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->discriptionText->text, "这所房子由3座塔楼保护。\n下一个礼物将是 18金币.\n净黄金天赋: 15金币.");
  // A demolished defender no longer counts at the next recount.
  Destroy(house->defenders[1]->gameObject());
  // The destroyed tower is gone only after this frame, so the recount has to wait for it.
  world.Step();
  house->CheckTowers();
  EXPECT_EQ(gen->incomeTimesLevel, 2.0f);
}

TEST_F(IncomeBuildings, HauntedHouseTaxIsTheRootOfDrainedManaTimesGraves) {
  Ground(0, 0, 0);
  Feature<Grave>(1, 0, 0);
  Feature<Grave>(0, -1, 0);
  Feature<Grave>(-1, 0, 1.0f / 3);  // higher: not beside it
  HauntedHouse* h = Building<HauntedHouse>(0, 0, 0);
  h->graveLayerMask = Mask(kFeature);
  world.Step();
  EXPECT_TRUE(h->isGathering);
  EXPECT_EQ(h->graveCount, 2);
  struct Case {
    int manaUsed, tax;
  };
  // With two graves, 50 mana gives the root of 100, which is 10. 49 gives the root of 98, about
  // 9.9, cut to 9. No mana at all still pays 1.
  for (const Case c : {Case{50, 10}, Case{49, 9}, Case{0, 1}}) {
    h->manaUsed = c.manaUsed;
    const int gold = resources->gold;
    waves->level = 3;
    h->GenerateIncome();
    EXPECT_EQ(resources->gold - gold, c.tax) << c.manaUsed;
    // Paying starts the count again from 0, so mana is taxed only once.
    EXPECT_EQ(h->manaUsed, 0);
  }
}

TEST_F(IncomeBuildings, HauntedHouseDrainsAManaASecondOfWaveAndWaitsOnAnEmptyPool) {
  Feature<Grave>(1, 0, 0);
  HauntedHouse* h = Building<HauntedHouse>(0, 0, 0);
  h->graveLayerMask = Mask(kFeature);
  world.Step();
  // In three seconds of wave with nothing in the pool no mana is counted as used. When mana
  // arrives the first point goes at once, without another second of waiting.
  resources->mana = 0;
  waves->combat = true;
  world.Run(3.0f);
  EXPECT_EQ(h->manaUsed, 0);
  // (The fixture's wave director, with no spot to offer, starts waves on its own, which
  // pays the tax and resets the drained count: the pool shows the drain.)
  resources->AddMana(10);
  world.Run(2.5f);
  EXPECT_EQ(resources->mana, 7);  // at once, then after one and two seconds
  // Outside a wave the drain stops, and the three seconds that follow take nothing.
  waves->combat = false;
  world.Run(3.0f);
  EXPECT_EQ(resources->mana, 7);
}

TEST_F(IncomeBuildings, MineCountsOnlyAVeinAtItsOwnHeight) {
  struct Case {
    float veinHeight;
    bool works;
  };
  for (const Case c : {Case{0, true}, Case{1.0f / 3, false}}) {
    // The vein lies in the cell next to the mine, so only the height differs between the two
    // cases.
    IronVein* vein = Feature<IronVein>(3, 5, c.veinHeight);
    Mine* m = Building<Mine>(2, 5, 0);
    m->layermask = Mask(kFeature);
    world.Step();
    EXPECT_EQ(m->gathering, c.works) << c.veinHeight;
    // A mine is registered whether or not it found a vein, and Demolish must take it off the list
    // in both cases.
    EXPECT_EQ(waves->mines.Contains(m), true);
    m->Demolish();
    EXPECT_FALSE(waves->mines.Contains(m));
    // Vein and mine are both removed before the next case; a vein left at height 0 would make the
    // second mine work.
    Destroy(vein->gameObject());
    Destroy(m->gameObject());
    world.Step();
  }
}

TEST_F(IncomeBuildings, ManaBankAddsItsCapWithCardBonusAndTakesItBackOnDemolish) {
  resources->UpgradeManaBankMaxMana(20);
  // Read after the first card bonus and before a bank stands, so the differences below come from
  // the bank alone.
  const int cap = resources->maxMana;
  ManaBank* bank = Building<ManaBank>(0, 0, 0);
  bank->maxManaIncrease = 50;
  bank->gatherRatePerSec = 2;
  world.Step();
  // A new bank brings its own 50 plus the 20 that the card gave earlier.
  EXPECT_EQ(resources->maxMana, cap + 70);
  resources->UpgradeManaBankMaxMana(10);
  EXPECT_EQ(resources->maxMana, cap + 80);
  // A later bonus also reaches banks already standing and is stored in them: 50 + 20 + 10 = 80.
  // Demolish can then take back exactly what was added, and its gather rate of 2 goes too.
  EXPECT_EQ(bank->maxManaIncrease, 80);
  bank->Demolish();
  EXPECT_EQ(resources->maxMana, cap);
  EXPECT_TRUE(resources->manaBanks.empty());
  EXPECT_EQ(resources->manaGatherRate, 0);
}

TEST_F(IncomeBuildings, SiphonWithoutCrystalNeverGathersNorChangesTheRate) {
  ManaSiphon* s = Building<ManaSiphon>(0, 0, 0);
  s->gatherRatePerSec = 3;
  s->layermask = Mask(kFeature);
  world.Step();
  waves->combat = true;
  resources->mana = 0;
  world.Run(4.0f);
  EXPECT_FALSE(s->gathering);
  EXPECT_EQ(resources->mana, 0);
  s->Demolish();
  // The rate of 3 was never added, so Demolish must not subtract it; doing so would leave -3.
  EXPECT_EQ(resources->manaGatherRate, 0);
}

}  // namespace
}  // namespace tw::testing

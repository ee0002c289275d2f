// The enemy's time-driven side: slow and haste with their caps and fading, freeze and
// its tint, fortify, damage-over-time pulses and regeneration.
#include "engine/render/Model.h"
#include "game/presentation/DamageNumber.h"
#include "game/presentation/ObjectPool.h"
#include "game/presentation/OptionsMenu.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace tw::testing {
namespace {

// Tests write an enemy's status fields or call its status methods, then advance the world and read
// back speed, stacks, layers and timers. Where one pulse or one regeneration must be measured
// alone, DotUpdate or RegenUpdate is called directly and the world stays still. The options
// pointer is null until WithTexts has run, so a test that reads floating texts or switches options
// calls that first.
class StatusTest : public EnemyTest {
 protected:
  // Floating texts, so that the heals' numbers can be read back.
  void WithTexts() {
    // The fixture keeps ownership of the template and hands the pool only a raw pointer. The
    // template sits outside the world, so Texts() does not pick it up.
    numberTemplate = std::make_unique<GameObject>("number");
    numberTemplate->AddComponent<DamageNumber>();
    auto* pool = world.Create("ObjectPool")->AddComponent<ObjectPool>();
    pool->damageNumberTemplate = numberTemplate.get();
    options = world.Create("OptionsMenu")->AddComponent<OptionsMenu>();
    // Gives the pool and the menu their first frame before a test asks for a text.
    world.Step();
  }
  // Keeps the order in which FindObjectsOfType returns the numbers. The condition word test
  // compares the whole vector, so it depends on that order matching the order of the calls.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (DamageNumber* n : FindObjectsOfType<DamageNumber>()) out.push_back(n->shownText);
    return out;
  }
  std::unique_ptr<GameObject> numberTemplate;
  OptionsMenu* options = nullptr;
};

TEST_F(StatusTest, SlowHalvesTheSpeedAndFadesOverTenSeconds) {
  Enemy* e = Spawn({.speed = 2});
  world.Step();
  e->AddSlow(0.5f);
  world.Step();
  // 2 × (1 - 0.5) = 1. The tolerance leaves room for the fading that starts at once.
  EXPECT_NEAR(e->currentSpeed, 1.0f, 0.01f);
  EXPECT_FLOAT_EQ(e->pathfinder->speed, e->currentSpeed);
  world.Run(10.0f);
  EXPECT_FLOAT_EQ(e->currentSlowPercentage, 0.0f);
  EXPECT_FLOAT_EQ(e->currentSpeed, 2.0f);
}

// One row serves both slow and haste: the same modifier shifts both caps, and the same amount must
// end at the same value.
struct CapCase {
  float capModifier;
  float added;
  float expected;
};

TEST_F(StatusTest, SlowAndHasteStopAtTheirCaps) {
  // The cap is 0.6 plus the modifier, and never below zero: 0.9 stops at 0.6, 1.0 stops at 0.6 +
  // 0.2 = 0.8, and 0.6 - 0.7 gives 0 rather than a negative slow.
  const CapCase cases[] = {{0, 0.5f, 0.5f}, {0, 0.9f, 0.6f}, {0.2f, 1.0f, 0.8f}, {-0.7f, 0.5f, 0.0f}};
  for (const CapCase& c : cases) {
    SCOPED_TRACE(c.capModifier);
    monsters->slowCapModifier = c.capModifier;
    monsters->hasteCapModifier = c.capModifier;
    Enemy* e = Spawn();
    // Two halves show that the cap holds for the sum and not just for one call: 0.45 and 0.45 are
    // each under 0.6, but together they are cut to it. No step runs in between, so nothing fades.
    e->AddSlow(c.added / 2);
    e->AddSlow(c.added / 2);
    e->AddHaste(c.added);
    EXPECT_FLOAT_EQ(e->currentSlowPercentage, c.expected);
    EXPECT_FLOAT_EQ(e->hastePercentage, c.expected);
  }
}

TEST_F(StatusTest, HasteSpeedsUpAndSpeedBonusCountsOnlyWhileAnEffectRuns) {
  Enemy* e = Spawn({.speed = 2});
  world.Step();
  e->AddHaste(0.3f);
  world.Step();
  // 2 × (1 + 0.3) = 2.6, less a trace of fading.
  EXPECT_NEAR(e->currentSpeed, 2.6f, 0.01f);
  world.Run(7.0f);
  EXPECT_FLOAT_EQ(e->currentSpeed, 2.0f);
  // Once every effect has faded the last speed stays, whatever the modifiers do.
  monsters->speedBonus = 1.0f;
  world.Step();
  EXPECT_FLOAT_EQ(e->currentSpeed, 2.0f);
  // Even a tiny slow makes the speed be worked out again, and now the bonus counts: (2 + 1) ×
  // 0.999 is just under 3.
  e->AddSlow(0.001f);
  world.Step();
  EXPECT_NEAR(e->currentSpeed, 3.0f, 0.01f);
}

TEST_F(StatusTest, FreezeStopsForOneSecondFromTheLastStunAndTintsBlue) {
  Enemy* e = Spawn({.health = 1000, .speed = 2});
  e->renderer = e->gameObject()->AddComponent<Model>();
  world.Step();
  // The last argument of TakeDamage is the stun chance. The scripted draw of 0 makes sure that the
  // stun lands.
  Random::Script({0.0});
  e->TakeDamage(TowerType::Frost, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1.0f);
  EXPECT_EQ(e->renderer->color, (Color{0, 0, 1, 1}));
  world.Run(0.6f);
  EXPECT_FLOAT_EQ(e->currentSpeed, 0.0f);
  Random::Script({0.0});
  e->TakeDamage(TowerType::Frost, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1.0f);
  EXPECT_FLOAT_EQ(e->freezeTime, 1.0f);  // set again, not added
  const glm::vec3 at = e->transform()->position();
  // This ends 1.5 seconds after the first stun but only 0.9 after the second, so the enemy stands
  // still only if the second stun restarted the timer. The next 0.2 seconds pass the one second
  // mark.
  world.Run(0.9f);
  EXPECT_EQ(e->renderer->color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(e->transform()->position(), at);
  world.Run(0.2f);
  EXPECT_EQ(e->renderer->color, Color::White());
  EXPECT_FLOAT_EQ(e->currentSpeed, 2.0f);
}

TEST_F(StatusTest, FortifyStacksUpToTwelveSecondsAndRunsOut) {
  Enemy* e = Spawn();
  auto* bar = e->gameObject()->AddComponent<HealthBar>();
  e->healthBar = bar;
  e->Fortify(5);
  e->Fortify(5);
  e->Fortify(5);
  // 5 + 5 + 5 would be 15, and the cap cuts it to 12. The bar's fill is measured against the same
  // 12, so it reads full.
  EXPECT_FLOAT_EQ(e->fortifiedTime, 12.0f);
  EXPECT_TRUE(e->fortified);
  EXPECT_FLOAT_EQ(e->FortifiedCheck(), 5);
  EXPECT_NEAR(bar->fortFill, 1.0f, 1e-4f);
  world.Run(11.0f);
  EXPECT_TRUE(e->fortified);
  // 11 + 1.2 = 12.2 seconds in all, just past the capped time.
  world.Run(1.2f);
  EXPECT_FALSE(e->fortified);
  EXPECT_FLOAT_EQ(bar->fortFill, 0.0f);
}

TEST_F(StatusTest, BleedPulsesConsumeTheTickOncePerSecond) {
  Enemy* e = Spawn({.health = 1000});
  e->bleed = 50;
  world.Step();  // first frame: the timers are due, the first pulse goes off
  EXPECT_EQ(e->bleed, 26);
  EXPECT_EQ(e->health, 1000 - 25);  // 24 plus the bleeding bonus
  // Half a second is too early for another pulse. The 0.6 that follows brings the total to 1.1 and
  // lets exactly one through, taking 24 again: 26 - 24 = 2.
  world.Run(0.5f);
  EXPECT_EQ(e->bleed, 26);
  world.Run(0.6f);
  EXPECT_EQ(e->bleed, 2);
  EXPECT_EQ(e->health, 1000 - 50);
  world.Run(1.1f);
  EXPECT_EQ(e->bleed, 0);
  EXPECT_FALSE(e->bleeding);
  EXPECT_EQ(e->health, 1000 - 52);  // the last 2 land with no bonus: no stacks remain
}

// One stack is far fewer than the 24 a full pulse takes. The pulse uses up what there is and still
// costs the shield a point.
TEST_F(StatusTest, OnePoisonStackStillHitsEveryLayerForAtLeastOne) {
  Enemy* e = Spawn({.health = 100, .armor = 0, .shield = 100});
  e->poison = 1;
  world.Step();
  EXPECT_EQ(e->poison, 0);
  EXPECT_EQ(e->shield, 99);
}

TEST_F(StatusTest, BurnOnASlowedEnemyConsumesMoreWithTheCardBonus) {
  monsters->burnSpeedDamagePercentBonus = 1.0f;
  Enemy* e = Spawn({.health = 1000, .armor = 1000});
  e->burn = 100;
  e->currentSlowPercentage = 0.5f;
  // Called directly, without a world step, so the slow is still exactly 0.5 when the pulse is
  // worked out. The usual 24 grows by bonus times slow: 24 × (1 + 1.0 × 0.5) = 36.
  e->DotUpdate(0.02f);
  EXPECT_EQ(e->burn, 100 - 36);
}

TEST_F(StatusTest, PulsesOfDifferentEffectsAreSpacedPoisonFirst) {
  Enemy* e = Spawn({.health = 1000, .armor = 1000, .shield = 1000});
  e->poison = 30;
  e->burn = 30;
  e->bleed = 30;
  world.Step();
  EXPECT_EQ(e->poison, 6);
  EXPECT_EQ(e->burn, 30);
  EXPECT_EQ(e->bleed, 30);
  world.Run(0.08f);
  EXPECT_EQ(e->burn, 30);
  world.Run(0.06f);
  EXPECT_EQ(e->burn, 6);
  EXPECT_EQ(e->bleed, 30);
  world.Run(0.14f);
  EXPECT_EQ(e->bleed, 6);
}

TEST_F(StatusTest, RegenerationHealsOnceASecondUpToTheBase) {
  WithTexts();
  Enemy* e = Spawn({.health = 100});
  e->healthRegen = 5;
  e->health = 98;
  world.Run(1.1f);
  EXPECT_EQ(e->health, 100);
  // The text shows the health really gained, 100 - 98 = 2, and not the rate of 5. A single entry
  // also proves that only one heal happened in 1.1 seconds.
  EXPECT_EQ(Texts(), std::vector<std::string>{"+2"});
}

// Pointers to members let one test body drive all three pairs of status and layer. trackerAxis is
// the index of that layer in the tracker's damage entry for a tower type.
struct BlockCase {
  const char* name;
  int Enemy::*stacks;
  int Enemy::*regen;
  int Enemy::*layer;
  int trackerAxis;
};

TEST_F(StatusTest, EachLayersRegenerationIsBlockedByItsStatusAndBooked) {
  const BlockCase cases[] = {
      {"bleeding blocks health", &Enemy::bleed, &Enemy::healthRegen, &Enemy::health, 0},
      {"burning blocks armor", &Enemy::burn, &Enemy::armorRegen, &Enemy::armor, 1},
      {"poison blocks shield", &Enemy::poison, &Enemy::shieldRegen, &Enemy::shield, 2},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The tracker is shared by all cases, so its sums are cleared to keep one row's bookings out
    // of the next.
    tracker->towerDamage = {};
    Enemy* e = Spawn({.health = 100, .armor = 100, .shield = 100});
    e->*c.regen = 5;
    e->*c.layer = 90;
    e->*c.stacks = 10;
    // The stacks were written straight into the fields, so the checks must run before the
    // regeneration looks at the statuses. All three are called because the row decides which one
    // matters.
    e->BleedCheck(), e->BurnCheck(), e->PoisonCheck();
    // Makes the regeneration due at once, so that one RegenUpdate stands for one second's heal.
    e->timeSinceRegen = 1;
    e->RegenUpdate(0.02f);
    EXPECT_EQ(e->*c.layer, 90);
    EXPECT_FLOAT_EQ(tracker->towerDamage[static_cast<int>(TowerType::DOT)][c.trackerAxis], 5 / 1000.0f);
    // A full layer still books the blocked amount.
    e->*c.layer = 100;
    e->timeSinceRegen = 1;
    e->RegenUpdate(0.02f);
    EXPECT_FLOAT_EQ(tracker->towerDamage[static_cast<int>(TowerType::DOT)][c.trackerAxis], 10 / 1000.0f);
  }
}

TEST_F(StatusTest, BrokenArmorNeverRegenerates) {
  Enemy* e = Spawn({.health = 100, .armor = 50});
  e->armorRegen = 5;
  // Exactly 50 damage empties the armor and leaves the health alone. The 2.5 seconds that follow
  // would be enough for the armor to gain points if it could.
  Hit(e, 50, 1, 1, 1);
  ASSERT_EQ(e->armor, 0);
  world.Run(2.5f);
  EXPECT_EQ(e->armor, 0);
}

TEST_F(StatusTest, ConditionWordsShowOnlyWithTheOption) {
  WithTexts();
  Enemy* e = Spawn();
  e->Fortify(1);
  EXPECT_TRUE(Texts().empty());
  options->showConditionText = true;
  e->Fortify(1);
  e->AddHaste(0.1f);
  e->Freeze();
  // Only the three calls made after the option was switched on appear. The first Fortify leaves no
  // text behind, not even a late one.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"强化", "快！快！快！", "冷冻"}));
}

}  // namespace
}  // namespace tw::testing

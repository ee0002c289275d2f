// An enemy against the run controller: arrival at the base in tenths, and treasure
// drops whose count depends on the game mode.
#include <set>

#include "game/run/GameManager.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace tw::testing {
namespace {

// Stands in for the treasure chest: all a dying enemy needs of it is the field.
class CountingChest final : public Component {
  TW_COMPONENT(CountingChest)

 public:
  int numberOfDrops = 0;
  void Reflect(FieldVisitor& v) override { Field(v, "numberOfDrops", numberOfDrops); }
};

class EnemyRunTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    run = world.Create("GameManager")->AddComponent<GameManager>();
    world.Step();
    world.log().Clear();
  }
  GameManager* run = nullptr;
};

TEST_F(EnemyRunTest, ArrivalHurtsTheBaseInTenthsAndPaysNothing) {
  monsters->extraTowerDamage = 1;
  Enemy* e = Spawn({.speed = 10});
  e->damageToTower = 2;
  const Ref<Enemy> ref(e);
  const int health = run->health;
  const int gold = resources->gold;
  world.Run(2.5f);
  EXPECT_EQ(run->health, health);
  world.Run(1.0f);  // 30 units of path at 10 a second
  ASSERT_FALSE(ref);
  EXPECT_EQ(health - run->health, 30);
  EXPECT_EQ(resources->gold, gold);
  EXPECT_EQ(director->currentEnemies.Count(), 0u);
  EXPECT_EQ(sfx->playCounts[static_cast<int>(Sound::CoinLong)], 0);
}

TEST_F(EnemyRunTest, AnEnemyThatArrivedCannotAlsoDieInTheSameFrame) {
  Enemy* e = Spawn({.health = 5});
  const int health = run->health;
  const int gold = resources->gold;
  e->AtEnd();
  Hit(e, 100, 1, 1, 1);
  e->AtEnd();
  EXPECT_FALSE(e->dead);
  EXPECT_EQ(resources->gold, gold);
  EXPECT_EQ(health - run->health, 10);
}

TEST_F(EnemyRunTest, TreasureRangeGrowsWithTheGameMode) {
  auto chest = std::make_unique<GameObject>("chest");
  chest->AddComponent<CountingChest>();
  run->gameMode = 3;
  std::set<int> counts;
  for (int i = 0; i < 200; ++i) {
    Enemy* e = Spawn({.health = 1});
    e->treasureObject = chest.get();
    e->spawnRange = {1, 2};
    Hit(e, 10, 1, 1, 1);
  }
  for (CountingChest* c : FindObjectsOfType<CountingChest>()) counts.insert(c->numberOfDrops);
  EXPECT_EQ(counts, (std::set<int>{1, 2, 3, 4}));

  // No upper range, no chest.
  Enemy* e = Spawn({.health = 1});
  e->treasureObject = chest.get();
  e->spawnRange = {1, 0};
  world.Step();
  const size_t before = FindObjectsOfType<CountingChest>().size();
  Hit(e, 10, 1, 1, 1);
  EXPECT_EQ(FindObjectsOfType<CountingChest>().size(), before);
}

}  // namespace
}  // namespace tw::testing

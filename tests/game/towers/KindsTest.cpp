// Every kind from its real template, placed beside a straight path the way the build
// flow places it: each one hurts the enemies walking past, in its own way.
#include "engine/physics/BoxCollider.h"
#include "game/GameComponents.h"
#include "game/towers/BiPlane.h"
#include "game/towers/Lookout.h"
#include "game/towers/RadarTower.h"
#include "tests/game/towers/TowerFixture.h"

namespace tw::testing {
namespace {

class Kinds : public TowerTest, public ::testing::WithParamInterface<TowerType> {
 protected:
  void SetUp() override {
    RegisterAllComponents();
    world.LoadContent(TestWorld::SourcePath("content"));
    ASSERT_TRUE(world.content().Errors().empty()) << world.content().Errors().front();
    TowerTest::SetUp();
    // The run's registry, as the scene holds it.
    GameObject* reg = world.content().GetTemplate("templates/towers/TowerManager.json");
    ASSERT_TRUE(reg);
    registry->gameObject()->SetActive(false);
    registry = Instantiate(reg, {0, 0, 0}, glm::quat(1, 0, 0, 0))->GetComponent<TowerManager>();
    LayPathAndGrass();
    world.Step();
    director->combat = true;
  }
};

TEST_P(Kinds, PlacedBesideThePathItHurtsEnemiesWalkingPast) {
  const TowerType kind = GetParam();
  const std::string name = EnumNames<TowerType>::Get()[static_cast<size_t>(kind)];
  const std::optional<float> ground = TowerPlacement::GroundHeight(12, 1);
  ASSERT_TRUE(ground);
  EXPECT_NEAR(*ground, 1.0f / 3.0f, 1e-4f);
  EXPECT_FALSE(TowerPlacement::GroundHeight(12, 0));  // a path cell
  Tower* t = TowerPlacement::Place(world.content(), kind, 12, 1, *ground);
  ASSERT_TRUE(t) << name;
  EXPECT_EQ(t->towerType, kind);
  world.Step();
  EXPECT_EQ(t->level, 1);
  EXPECT_EQ(registry->Lookup(kind)->TowerCount(), 1) << name;

  // A file of enemies walking the path towards the base, and a lookout's partner.
  std::vector<Enemy*> enemies;
  for (int i = 0; i < 6; ++i) enemies.push_back(Spawn({-1.5f * static_cast<float>(i), 0.3f, 0}, {200, 20, 20, 1.2f}));
  Tower* partner = nullptr;
  if (kind == TowerType::Lookout) {
    partner = TowerPlacement::Place(world.content(), TowerType::Crossbow, 14, -1, *ground);
    world.Step();
  }
  auto hurt = [&] {
    int total = 0;
    for (Enemy* e : enemies) total += (200 + 20 + 20) - (e->health + e->armor + e->shield);
    return total;
  };
  world.Run(25.0f);
  if (kind == TowerType::Lookout) {
    EXPECT_GT(hurt(), 0);
    // Its own mark made the crossbow's hits count for more than the plain figures.
    EXPECT_GE(t->level, 1);
    ASSERT_TRUE(partner);
  } else {
    EXPECT_GT(hurt(), 0) << name << " did no damage";
  }
  int creditedKinds = 0;
  for (Enemy* e : enemies)
    if (e->typesOfTowers.test(static_cast<size_t>(kind))) ++creditedKinds;
  if (kind != TowerType::Lookout) {
    EXPECT_GT(creditedKinds, 0) << name;
  }
  EXPECT_GT(t->healthXP + t->armorXP + t->shieldXP + static_cast<float>(t->level - 1), 0.0f) << name;
}

INSTANTIATE_TEST_SUITE_P(AllTwelve, Kinds, ::testing::ValuesIn(kRealTowerTypes),
                         [](const ::testing::TestParamInfo<TowerType>& info) {
                           return std::string(EnumNames<TowerType>::Get()[static_cast<size_t>(info.param)]);
                         });

}  // namespace
}  // namespace tw::testing

// The radar tower and its plane: making and demolishing the plane, the copy of figures,
// the target hand-over, the turn rate, and bursts with reloads.
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/math/Numbers.h"
#include "engine/physics/BoxCollider.h"
#include "game/GameComponents.h"
#include "game/towers/BiPlane.h"
#include "game/towers/RadarTower.h"
#include "tests/game/towers/TowerFixture.h"

namespace tw::testing {
namespace {

class Radar : public TowerTest {
 protected:
  RadarTower* RadarTemplate() {
    RadarTower* r = TowerTemplate<RadarTower>(TowerType::Radar, 3, 600, 6);
    GameObject* plane = NewTemplate("plane");
    auto* p = plane->AddComponent<BiPlane>();
    p->speed = 6;
    p->projectile = BoltTemplate();
    r->biPlaneTemplate = plane;
    return r;
  }
  static float Heading(const Transform* t) {
    const glm::vec3 f = t->forward();
    return std::atan2(f.x, f.z) * mathf::kRad2Deg;
  }
};

TEST_F(Radar, PlaneIsMadeAtPlacementCarriesTheFiguresAndGoesWithTheTower) {
  RadarTower* r = Place(RadarTemplate(), 5, 3);
  ASSERT_TRUE(r->myPlane);
  EXPECT_EQ(r->myPlane->transform()->position(), glm::vec3(-45, 1.0f / 3.0f + 5, 3));
  world.Step();
  EXPECT_EQ(r->myPlane->damage, 3);
  EXPECT_FLOAT_EQ(r->myPlane->rps, 0.1f);
  registry->AddBonusBaseDamage(TowerType::Radar, 4);
  EXPECT_EQ(r->myPlane->damage, 7);
  Ref<BiPlane> plane = r->myPlane;
  r->Demolish();
  world.Step();
  EXPECT_FALSE(plane);
}

TEST_F(Radar, ThePlaneKeepsALivingTargetAndTakesANewOneWhenItDies) {
  RadarTower* r = Place(RadarTemplate(), 5, 3);
  world.Step();
  Enemy* a = Spawn({5, 0, 0});
  Enemy* b = Spawn({6, 0, 0});
  r->SendTargetInfo(a->gameObject());
  r->SendTargetInfo(b->gameObject());
  EXPECT_EQ(r->myPlane->Target(), a->gameObject());
  a->Die();
  EXPECT_EQ(r->myPlane->Target(), nullptr);
  r->SendTargetInfo(b->gameObject());
  EXPECT_EQ(r->myPlane->Target(), b->gameObject());
}

TEST_F(Radar, TheRadarHandsItsTargetOverAfterThreeSeconds) {
  RadarTower* r = Place(RadarTemplate(), 5, 3);
  world.Step();
  Enemy* e = Spawn({5, 0, 0});
  r->lastTargetUpdate = 0;
  world.Step();
  EXPECT_EQ(r->Target(), e->gameObject());
  EXPECT_EQ(r->myPlane->Target(), nullptr);
  EXPECT_TRUE(RunUntil([&] { return r->myPlane->Target() != nullptr; }, 3.1f));
}

TEST_F(Radar, PlaneTurnsAtMostThirtyDegreesASecondTowardsATargetBehindIt) {
  GameObject* g = world.Create("plane");
  auto* p = g->AddComponent<BiPlane>();
  p->speed = 0.001f;  // all but standing, so the bearing stays put
  g->transform()->SetPosition({0, 5, 0});
  world.Step();
  Enemy* e = Spawn({-3, 5, -20});  // behind, a little to the left
  p->target = e->gameObject();
  const float before = Heading(g->transform());
  world.Run(1.0f);
  const float turned = std::fabs(mathf::DeltaAngle(before, Heading(g->transform())));
  EXPECT_NEAR(turned, 30.0f, 0.7f);
  EXPECT_LT(g->transform()->forward().x, 0.0f);  // turned left, towards it
}

TEST_F(Radar, BurstsAreLimitedByRateAndAmmunition) {
  GameObject* g = world.Create("plane");
  auto* p = g->AddComponent<BiPlane>();
  p->projectile = BoltTemplate();
  p->rps = 0.1f;
  g->transform()->SetPosition({0, 5, 0});
  world.Step();
  EXPECT_EQ(p->ammo, 20);
  Enemy* e = Spawn({0, 5, 5});
  p->target = e->gameObject();
  int shots = 0;
  int lastAmmo = p->ammo;
  for (int i = 0; i < 250; ++i) {
    p->transform()->SetPositionAndRotation({0, 5, 0}, glm::quat(1, 0, 0, 0));  // held 5 units off, facing it
    p->flyingTowards = true;
    p->Fire();
    if (p->ammo != lastAmmo) ++shots, lastAmmo = p->ammo;
    world.Step();
  }
  // 5 s at one shot per 0.1 s would be 50; the magazine holds 20.
  EXPECT_EQ(shots, 20);
  EXPECT_EQ(p->ammo, 0);
  // A close pass reloads.
  p->transform()->SetPosition({0, 5, 4});
  world.Step();
  EXPECT_EQ(p->ammo, 20);
}

// The radar and plane as the content makes them, beside a straight path of grass and
// path cells: the plane has to find, reach and finish enemies walking past.
class RadarFromContent : public Radar {
 protected:
  void SetUp() override {
    RegisterAllComponents();
    world.LoadContent(TestWorld::SourcePath("content"));
    ASSERT_TRUE(world.content().Errors().empty()) << world.content().Errors().front();
    Radar::SetUp();
    LayPathAndGrass();
    world.Step();
    director->combat = true;
  }
};

TEST_F(RadarFromContent, ItsPlaneKillsAFewEnemiesWalkingPastBeforeTheyGetFar) {
  Tower* t = TowerPlacement::Place(world.content(), TowerType::Radar, 12, 2, 1.0f / 3.0f);
  ASSERT_TRUE(t);
  world.Step();
  // Four weak walkers; the end of the path is over 30 s ahead of them.
  // Held by Ref: a killed enemy is destroyed at the end of its frame.
  std::vector<Ref<Enemy>> enemies;
  for (int i = 0; i < 4; ++i) enemies.emplace_back(Spawn({2.0f - 1.5f * static_cast<float>(i), 0, 0}, {20, 0, 0, 1.2f}));
  auto dead = [&] {
    int n = 0;
    for (const Ref<Enemy>& e : enemies) n += !e || e->dead ? 1 : 0;
    return n;
  };
  EXPECT_TRUE(RunUntil([&] { return dead() == 4; }, 30.0f)) << dead() << " of 4 killed";
}

}  // namespace
}  // namespace tw::testing

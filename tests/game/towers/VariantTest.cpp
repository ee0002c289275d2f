// The tower variants: the mortar's lead, the coil's ring, the flame thrower's cone, the
// obelisk's growing hit, the droppers' path cells, rate and mana, and the lookout's mark.
#include "engine/render/ParticleSystem.h"
#include "game/towers/Dropper.h"
#include "game/towers/Encampment.h"
#include "game/towers/FlameThrower.h"
#include "game/towers/Landmine.h"
#include "game/towers/Lookout.h"
#include "game/towers/Morter.h"
#include "game/towers/MorterShell.h"
#include "game/towers/Obelisk.h"
#include "game/towers/SnowFlake.h"
#include "game/towers/TeslaCoil.h"
#include "tests/game/towers/TowerFixture.h"

namespace tw::testing {
namespace {

using Variants = TowerTest;

TEST_F(Variants, MortarFlightTimeGrowsWithTheSquaredDistanceBeyondItsReach) {
  Morter* tmpl = TowerTemplate<Morter>(TowerType::Morter, 10, 60, 4);
  tmpl->projectileSpeed = 1.5f;
  Morter* m = Place(tmpl, 0, 0);
  struct Case {
    float distance, time;
  };
  for (const Case c : {Case{4, 1.5f}, Case{8, 3.0f}, Case{2, 1.5f}})
    EXPECT_FLOAT_EQ(m->FlightTime(c.distance * c.distance), c.time) << c.distance;
}

TEST_F(Variants, MortarAimsWhereItsTargetWillBe) {
  // Reach sqrt(2) × 2 for the flight time, a range of 8 from the bonus.
  registry->AddBonusRange(TowerType::Morter, 6);
  Morter* tmpl = TowerTemplate<Morter>(TowerType::Morter, 10, 60, 2);
  tmpl->projectileSpeed = 1.0f;
  GameObject* shell = NewTemplate("shell");
  shell->AddComponent<MorterShell>();
  tmpl->projectile = shell;
  tmpl->baseBlastRadius = 1.5f;
  Morter* m = Place(tmpl, 5, 4);
  world.Run(1.2f);
  Spawn({2, 0, 0}, {1000, 0, 0, 2});
  m->lastTargetUpdate = 0;
  world.Step();
  std::vector<MorterShell*> shells = FindObjectsOfType<MorterShell>();
  ASSERT_EQ(shells.size(), 1u);
  // 5 units away: T = 25 / 8 s, and at 2 units a second the enemy walks 2T along +x.
  EXPECT_NEAR(shells[0]->timeOfFlight, 25.1f / 8.0f, 0.05f);
  EXPECT_NEAR(shells[0]->destination.x, 2.0f + 2.0f * shells[0]->timeOfFlight, 0.1f);
  EXPECT_FLOAT_EQ(shells[0]->blastRadius, 1.5f);
}

TEST_F(Variants, TeslaCoilStrikesTheWholeRingAtGroundLevel) {
  TeslaCoil* tmpl = TowerTemplate<TeslaCoil>(TowerType::TeslaCoil, 7, 60, 3);
  GameObject* trail = world.Create("lightning");
  tmpl->lightningTrail = trail->transform();
  TeslaCoil* t = Place(tmpl, 5, 0, 2.0f);  // high up: the ring is still at height 0
  world.Run(1.2f);
  Enemy* a = Spawn({5, 0, 0});
  Enemy* b = Spawn({7.2f, 0, 0});  // reaches into the ring with its collider
  Enemy* c = Spawn({9.0f, 0, 0});
  t->range = 3;  // the height would otherwise lengthen it
  t->lastTargetUpdate = 0;
  world.Step();
  EXPECT_EQ(Lost(a), t->damage);
  EXPECT_EQ(Lost(b), t->damage);
  EXPECT_EQ(Lost(c), 0);
  EXPECT_EQ(sfx->playCounts[int(Sound::TeslaZap)], 1);
  // The trail runs once round the ring, one point a frame.
  world.Steps(14);
  EXPECT_NEAR(trail->transform()->position().y, TeslaCoil::kTrailHeight, TeslaCoil::kTrailJitter + 1e-4f);
}

TEST_F(Variants, FlameThrowerSpraysWhileItHasTargetAndManaAndReachesFurtherThanItsScan) {
  FlameThrower* tmpl = TowerTemplate<FlameThrower>(TowerType::FlameThrower, 4, 600, 4);
  GameObject* muzzle = NewTemplate("muzzle");
  muzzle->transform()->SetParent(tmpl->transform());
  tmpl->muzzle = muzzle->transform();
  GameObject* flames = NewTemplate("flames");
  flames->transform()->SetParent(tmpl->transform());
  flames->AddComponent<ParticleSystem>()->playOnAwake = false;
  tmpl->flames = flames->GetComponent<ParticleSystem>();
  tmpl->consumesMana = true;
  tmpl->manaConsumptionRate = 1;
  FlameThrower* f = Place(tmpl, 0, 0);
  world.Step();
  // The muzzle faces +z: one enemy in range, one beyond the scan but inside the cone.
  Enemy* near = Spawn({0, 0, 3});
  Enemy* beyond = Spawn({0, 0, 5.5f});
  f->lastTargetUpdate = 0;
  world.Run(0.5f);
  EXPECT_TRUE(f->flaming);
  EXPECT_TRUE(f->flames->isPlaying());
  EXPECT_GT(Lost(near), 0);
  EXPECT_GT(Lost(beyond), 0);
  resources->mana = 0;
  world.Run(0.3f);
  EXPECT_FALSE(f->hasMana);
  EXPECT_FALSE(f->flaming);
  EXPECT_FALSE(f->soundPlaying);
}

TEST_F(Variants, ObeliskHitsHarderTheLongerItHoldsOneEnemy) {
  registry->obeliskTimeOnTargetMultiplier = 2;
  Obelisk* tmpl = TowerTemplate<Obelisk>(TowerType::Obelisk, 3, 120, 5);  // rps 0.5
  Obelisk* o = Place(tmpl, 5, 2);
  world.Step();
  Enemy* e = Spawn({5, 0, 0}, {10000});
  o->lastTargetUpdate = 0;
  std::vector<int> hits;
  int before = e->health;
  for (int i = 0; i < 300 && hits.size() < 6; ++i) {
    world.Step();
    if (e->health != before) hits.push_back(before - e->health), before = e->health;
  }
  // 3 + floor(0.5k × 2), at most twice the damage.
  EXPECT_EQ(hits, (std::vector<int>{3, 4, 5, 6, 6, 6}));
  // A new target starts again from nothing.
  Enemy* other = Spawn({5, 0, 1}, {10000});
  other->pathfinder->distanceFromEnd = 1;
  o->lastTargetUpdate = 0;
  EXPECT_TRUE(RunUntil([&] { return other->health < 10000; }, 1.0f));
  EXPECT_EQ(10000 - other->health, 3);
}

class Droppers : public TowerTest {
 protected:
  // Path cells at z = 0 for x in [from, to], grass elsewhere under the square.
  void PathCells(int from, int to) {
    for (int x = from; x <= to; ++x) {
      GameObject* g = world.Create("cell");
      g->SetLayer(kPathLayer);
      g->transform()->SetPosition({static_cast<float>(x), -0.5f, 0});
      g->AddComponent<BoxCollider>()->size = {0.9f, 1, 0.9f};
    }
    GameObject* grass = world.Create("grass");
    grass->SetLayer(kGrassLayer);
    grass->transform()->SetPosition({0, -1.5f, 0});
    grass->AddComponent<BoxCollider>()->size = {100, 1, 100};
  }
  template <class T = Dropper>
  T* DropperTemplate(TowerType type, float rpm, float range) {
    T* tmpl = TowerTemplate<T>(type, 5, rpm, range);
    tmpl->dropSetMask = LayerMask{(1u << kPathLayer) | (1u << kGrassLayer)};
    GameObject* flake = NewTemplate("flake");
    // Flakes that miss land on the ground.
    flake->AddComponent<SnowFlake>()->layermask =
        LayerMask{(1u << kEnemyLayer) | (1u << kPathLayer) | (1u << kGrassLayer)};
    tmpl->projectile = flake;
    return tmpl;
  }
};

TEST_F(Droppers, PathCellsInTheSquareSpeedTheDropsUp) {
  PathCells(-5, 4);  // 10 cells within x in [-5, 5] at z = 0
  Dropper* d = Place(DropperTemplate(TowerType::Frost, 30, 5), 0, 2);
  world.Step();
  EXPECT_EQ(d->dropPoints.size(), 10u);
  EXPECT_EQ(d->dropPoints.front(), glm::vec2(-5, -2));
  EXPECT_FLOAT_EQ(d->rps, 1.0f);
  EXPECT_FLOAT_EQ(d->dropperRPMdisplay, 60.0f);
  // A level's SetStats keeps the rate from the same points.
  d->SetStats();
  EXPECT_FLOAT_EQ(d->rps, 1.0f);
  // The points follow the map: a new wave looks again.
  PathCells(5, 5);
  director->level = 1;
  world.Step();
  EXPECT_EQ(d->dropPoints.size(), 11u);
  EXPECT_EQ(d->currentLevel, 1);
}

TEST_F(Droppers, DropsOnlyDuringWavesAndStopsWhenTheDrainFails) {
  PathCells(-2, 2);
  Dropper* tmpl = DropperTemplate(TowerType::Frost, 600, 2);
  tmpl->manaPerSecond = 5;
  Dropper* d = Place(tmpl, 0, 1);
  world.Run(1.0f);
  Enemy* e = Spawn({0, 0, 0});
  world.Run(1.0f);
  EXPECT_TRUE(FindObjectsOfType<SnowFlake>().empty());
  EXPECT_EQ(resources->mana, 1000);
  director->combat = true;
  world.Run(0.5f);
  EXPECT_EQ(resources->mana, 995);
  EXPECT_FALSE(FindObjectsOfType<SnowFlake>().empty());
  resources->mana = 4;
  EXPECT_TRUE(RunUntil([&] { return !d->canFire; }, 1.2f));
  world.Run(0.5f);
  const int hurt = Lost(e);
  world.Run(0.4f);
  EXPECT_TRUE(FindObjectsOfType<SnowFlake>().empty());
  EXPECT_EQ(Lost(e), hurt);
  resources->mana = 100;
  EXPECT_TRUE(RunUntil([&] { return d->canFire; }, 1.2f));
}

TEST_F(Droppers, EncampmentThrowsArmedMinesOntoPathCells) {
  PathCells(-1, 1);
  Encampment* tmpl = DropperTemplate<Encampment>(TowerType::Encampment, 60, 1);
  GameObject* mine = NewTemplate("mine");
  mine->AddComponent<SphereCollider>()->isTrigger = true;
  mine->AddComponent<Landmine>()->layermask = Mask(kEnemyLayer);
  tmpl->projectile = mine;
  tmpl->baseBlastRadius = 0.8f;
  Encampment* camp = Place(tmpl, 0, 1, 1.0f);
  Spawn({40, 0, 0});  // keeps the wave going
  world.Step();
  EXPECT_EQ(camp->dropPoints.size(), 3u);
  director->combat = true;
  world.Run(2.0f);
  std::vector<Landmine*> mines = FindObjectsOfType<Landmine>();
  ASSERT_FALSE(mines.empty());
  EXPECT_TRUE(mines[0]->armed);
  EXPECT_FLOAT_EQ(mines[0]->blastRadius, 0.8f);
  EXPECT_FLOAT_EQ(mines[0]->transform()->position().y, 0.0f);
  EXPECT_NEAR(mines[0]->transform()->position().z, 0.0f, Encampment::kJitter + 1e-5f);
}

TEST_F(Variants, LookoutMarksItsTargetAndSkipsEnemiesMarkedByAnother) {
  Lookout* tmpl = TowerTemplate<Lookout>(TowerType::Lookout, 4, 60, 6);
  Lookout* first = Place(tmpl, 5, 2);
  Lookout* second = Place(tmpl, 5, -2);
  world.Step();
  Enemy* front = Spawn({6, 0, 0});
  Enemy* back = Spawn({4, 0, 0});
  front->pathfinder->distanceFromEnd = 10;
  back->pathfinder->distanceFromEnd = 14;
  first->lastTargetUpdate = 0;
  world.Step();
  EXPECT_EQ(front->mark.Get(), first);
  second->lastTargetUpdate = 0;
  world.Step();
  EXPECT_EQ(second->currentTarget.Get(), back->gameObject());
  EXPECT_EQ(back->mark.Get(), second);
  // A marked enemy takes the lookout's figures on every hit: (10 + 4) × (1 + 1).
  front->TakeDamage(TowerType::Crossbow, 10, 1, 1, 1, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(Lost(front), 28);
  // Other towers' 标记 prefers the marked enemy.
  Tower* t = Place(TowerTemplate(TowerType::Crossbow), 5, 3);
  world.Step();
  Enemy* plain = Spawn({5, 0, 0});
  plain->pathfinder->distanceFromEnd = 1;
  t->priorities = {Priority::标记, Priority::标记, Priority::标记};
  t->lastTargetUpdate = 0;
  world.Step();
  EXPECT_EQ(t->currentTarget.Get(), front->gameObject());
  // Demolished: the mark reads as empty.
  first->Demolish();
  world.Step();
  EXPECT_FALSE(front->mark);
}

TEST_F(Variants, OfTwoLookoutsOnOneEnemyTheLaterKeepsItsMarkWhenTheOtherMovesOn) {
  Lookout* tmpl = TowerTemplate<Lookout>(TowerType::Lookout, 4, 60, 6);
  Lookout* first = Place(tmpl, 5, 2);
  Lookout* second = Place(tmpl, 5, -2);
  world.Step();
  Enemy* e = Spawn({5, 0, 0});
  Enemy* other = Spawn({6, 0, 0});
  first->currentTarget = e->gameObject();
  second->currentTarget = e->gameObject();
  world.Step();
  EXPECT_EQ(e->mark.Get(), second);
  first->currentTarget = other->gameObject();
  world.Step();
  EXPECT_EQ(other->mark.Get(), first);
  EXPECT_EQ(e->mark.Get(), second);
}

}  // namespace
}  // namespace tw::testing

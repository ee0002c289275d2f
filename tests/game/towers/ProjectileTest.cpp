// Shots: the bolt, the mortar shell's arc and blast, the landmine's throw and trigger,
// the saw blade's run back along the path, the falling snowflake and the trail effect.
#include <glm/geometric.hpp>

#include "engine/math/Rotation.h"
#include "engine/render/ParticleSystem.h"
#include "game/towers/Explosion.h"
#include "game/towers/Landmine.h"
#include "game/towers/MorterShell.h"
#include "game/towers/ProjectileFX.h"
#include "game/towers/Sawblade.h"
#include "game/towers/SnowFlake.h"
#include "tests/game/towers/TowerFixture.h"

namespace tw::testing {
namespace {

// Launches shots from templates into a stepped world and checks whom they hurt and when they end.
// Launch sets the figures on the new shot directly, so these tests need no tower; the trail tests
// do place one, because there the tower has to pass its effect and status chances on. Shots are
// mostly held by Ref, which reads false once the object is destroyed, so "!p" marks the end of a
// flight and Lost(e) then gives the damage done. The derived fixtures add the templates for
// shells, mines, saws and trails.
class Shots : public TowerTest {
 protected:
  // The meaning of spd belongs to the shot: the shell tests pass a flight time in seconds, the
  // others a speed. The kind is fixed to Crossbow, which is what the bolt test looks for in
  // typesOfTowers.
  template <class P>
  P* Launch(GameObject* tmpl, glm::vec3 at, glm::quat rot, GameObject* target, float spd, int dmg = 10) {
    GameObject* g = Instantiate(tmpl, at, rot);
    P* p = g->GetComponent<P>();
    p->SetStats(TowerType::Crossbow, target, spd, dmg, 1, 1, 1, 0, 0, 0, 0, 0, 0);
    return p;
  }
  static glm::quat Facing(glm::vec3 dir) { return LookRotation(dir, {0, 1, 0}); }
};

TEST_F(Shots, HomingBoltFollowsItsTargetAndHitsOnce) {
  GameObject* bolt = BoltTemplate(true);
  bolt->GetComponent<Projectile>()->hitSound = Sound::BallistaHit;
  Enemy* e = Spawn({5, 0, 5});
  // The bolt starts facing +z while the enemy stands 45 degrees to the side, so only steering can
  // bring it there.
  Ref<Projectile> p = Launch<Projectile>(bolt, {0, 0, 0}, Facing({0, 0, 1}), e->gameObject(), 10);
  EXPECT_TRUE(RunUntil([&] { return !p; }, 2.0f));
  EXPECT_EQ(Lost(e), 10);
  EXPECT_EQ(sfx->playCounts[int(Sound::BallistaHit)], 1);
  EXPECT_TRUE(e->typesOfTowers.test(int(TowerType::Crossbow)));
}

TEST_F(Shots, StraightBoltMissesATargetOutOfItsLineAndExpires) {
  GameObject* bolt = BoltTemplate(false);
  // With one second of life the bolt must still fly at 0.9 s and be gone at 1.1 s.
  bolt->GetComponent<Projectile>()->maximumLifeTime = 1;
  Enemy* e = Spawn({5, 0, 5});
  Ref<Projectile> p = Launch<Projectile>(bolt, {0, 0, 0}, Facing({0, 0, 1}), e->gameObject(), 10);
  world.Run(0.9f);
  EXPECT_TRUE(p);
  world.Run(0.2f);
  EXPECT_FALSE(p);
  EXPECT_EQ(Lost(e), 0);
}

TEST_F(Shots, BoltHittingSomethingThatTakesNoDamageJustEnds) {
  GameObject* bolt = BoltTemplate(false);
  // The building layer is added to the mask rather than replacing it, so the enemy behind the wall
  // could still be hit if the wall failed to stop the bolt.
  bolt->GetComponent<Projectile>()->layermask.value |= 1u << kBuildingLayer;
  GameObject* wall = world.Create("wall");
  wall->SetLayer(kBuildingLayer);
  wall->transform()->SetPosition({0, 0, 3});
  wall->AddComponent<BoxCollider>();
  Enemy* e = Spawn({0, 0, 6});
  Ref<Projectile> p = Launch<Projectile>(bolt, {0, 0, 0}, Facing({0, 0, 1}), e->gameObject(), 10);
  EXPECT_TRUE(RunUntil([&] { return !p; }, 1.0f));
  // At speed 10 a bolt that had gone on would cover the 3 units from wall to enemy well within
  // this second.
  world.Run(1.0f);
  EXPECT_EQ(Lost(e), 0);
}

class Shells : public Shots {
 protected:
  // The two masks do different work: layermask decides what ends the flight, layersAffectedByBlast
  // decides who is hurt there.
  GameObject* ShellTemplate() {
    GameObject* g = NewTemplate("shell");
    auto* s = g->AddComponent<MorterShell>();
    s->layermask = Mask(kGrassLayer);
    s->layersAffectedByBlast = Mask(kEnemyLayer);
    blast = NewTemplate("blast");
    blast->AddComponent<Explosion>()->duration = 0.5f;
    s->explosion = blast;
    return g;
  }
  // A box 1 high centred at -0.5 has its top face at y = 0, the height the enemies stand on.
  void Ground() {
    GameObject* g = world.Create("ground");
    g->SetLayer(kGrassLayer);
    g->transform()->SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {100, 1, 100};
  }
  GameObject* blast = nullptr;
};

TEST_F(Shells, ShellComesBackToItsLaunchHeightAfterItsFlightTime) {
  GameObject* tmpl = ShellTemplate();
  // There is no ground here, so nothing cuts the arc short. 6 units in 1.5 s give hSpeed 4. Rising
  // at 3.75 and back at launch height after 1.5 s means a fall of 5 per second squared, so the
  // top, at 0.75 s, is about 1 + 1.41 = 2.41.
  auto* s = Launch<MorterShell>(tmpl, {0, 1, 0}, Facing({1, 0, 0}), nullptr, 1.5f);
  s->SetMorterPhysics({6, 1, 0});
  EXPECT_FLOAT_EQ(s->hSpeed, 4.0f);
  EXPECT_FLOAT_EQ(s->vSpeed, 3.75f);
  world.Run(0.74f);
  EXPECT_GT(s->transform()->position().y, 2.3f);  // near the top of its arc
  world.Run(0.76f);
  EXPECT_NEAR(s->transform()->position().x, 6.0f, 0.05f);
  EXPECT_NEAR(s->transform()->position().y, 1.0f, 0.1f);
}

TEST_F(Shells, BlastHurtsEveryEnemyInsideItsRadiusOnly) {
  Ground();
  GameObject* tmpl = ShellTemplate();
  // The enemies differ only in z: 0 and 1.6 lie inside the radius of 2, 4 lies outside. The shell
  // looks for grass alone, so the centre enemy does not stop it early.
  Enemy* centre = Spawn({6, 0, 0});
  Enemy* aside = Spawn({6, 0, 1.6f});
  Enemy* outside = Spawn({6, 0, 4});
  auto* s = Launch<MorterShell>(tmpl, {0, 0.5f, 0}, Facing({1, 0, 0}), centre->gameObject(), 1.5f);
  s->SetMorterPhysics({6, 0.5f, 0});
  s->blastRadius = 2;
  Ref<MorterShell> ref(s);
  EXPECT_TRUE(RunUntil([&] { return !ref; }, 3.0f));
  EXPECT_EQ(Lost(centre), 10);
  EXPECT_EQ(Lost(aside), 10);
  EXPECT_EQ(Lost(outside), 0);
  // The blast object exists for its duration.
  EXPECT_EQ(FindObjectsOfType<Explosion>().size(), 1u);
  // RunUntil stopped in the step the shell ended, so 0.6 s more outlasts the blast's 0.5 s.
  world.Run(0.6f);
  EXPECT_TRUE(FindObjectsOfType<Explosion>().empty());
}

TEST_F(Shells, TheRayIsOnlyCastWhileFalling) {
  // Enemies in the arc's path at the same height on the way up and on the way down
  // (x = 1 and x = 7 of an 8-unit, 2 s flight): only the second one stops the shell.
  GameObject* tmpl = ShellTemplate();
  // Without the enemy layer in this mask neither enemy could stop the shell, and the test would
  // show nothing about the ray.
  tmpl->GetComponent<MorterShell>()->layermask.value |= 1u << kEnemyLayer;
  Enemy* up = Spawn({1.0f, 2.1f, 0});
  Enemy* down = Spawn({7.0f, 2.1f, 0});
  auto* s = Launch<MorterShell>(tmpl, {0, 1, 0}, Facing({1, 0, 0}), nullptr, 2.0f);
  // At 4 units a second the shell passes x = 1 after 0.25 s and x = 7 after 1.75 s. Rising at 5
  // and falling by 5 per second squared, it is at 1 + 1.25 - 0.16 = 2.09 both times, level with
  // the enemies at 2.1.
  s->SetMorterPhysics({8, 1, 0});
  // Far less than the 6 units between the two enemies, so the blast at the second cannot reach the
  // first.
  s->blastRadius = 0.6f;
  Ref<MorterShell> ref(s);
  EXPECT_TRUE(RunUntil([&] { return !ref; }, 2.0f));
  EXPECT_EQ(Lost(up), 0);
  EXPECT_EQ(Lost(down), 10);
}

class Mines : public Shots {
 protected:
  GameObject* MineTemplate() {
    GameObject* g = NewTemplate("mine");
    g->AddComponent<SphereCollider>()->isTrigger = true;
    auto* m = g->AddComponent<Landmine>();
    m->layermask = Mask(kEnemyLayer);
    return g;
  }
};

TEST_F(Mines, UnarmedMineIgnoresEnemiesAndArmedOneGoesOff) {
  GameObject* tmpl = MineTemplate();
  auto* m = Launch<Landmine>(tmpl, {0, 0, 0}, glm::quat(1, 0, 0, 0), nullptr, 10);
  m->blastRadius = 1.5f;
  m->SetEndPosition({0, 0, 4});
  // The mine destroys itself when it goes off; the Ref can be asked about that afterwards, the raw
  // pointer m cannot.
  Ref<Landmine> mine(m);
  world.Step();
  // A mine in the world is listed for removal at the next level, and the last check of this test
  // wants it off the list once it has gone off.
  EXPECT_TRUE(director->destroyOnNewLevel.Contains(Ref<GameObject>(m->gameObject())));
  // An enemy crossing the mine's flight while it is thrown.
  Enemy* crosser = Spawn(m->transform()->position());
  world.Run(0.3f);
  EXPECT_FALSE(mine->armed);
  // Moved away before the mine lands, or it would be standing close by when the mine arms.
  crosser->transform()->SetPosition({20, 0, 20});
  EXPECT_TRUE(RunUntil([&] { return mine->armed; }, 1.0f));
  // Exact equality: the mine has to be set onto its end position, not merely come near it.
  EXPECT_EQ(mine->transform()->position(), glm::vec3(0, 0, 4));
  EXPECT_EQ(Lost(crosser), 0);
  // Stepping on it.
  Enemy* walker = Spawn({0, 0, 6});
  Enemy* nearby = Spawn({1.2f, 0, 4});
  // Spawned 2 units off and then moved, so the contact falls in the next step. The other enemy is
  // 1.2 from the mine, inside the blast radius of 1.5.
  walker->transform()->SetPosition({0, 0, 4.2f});
  world.Step();
  EXPECT_FALSE(mine);
  EXPECT_EQ(Lost(walker), 10);
  EXPECT_EQ(Lost(nearby), 10);
  EXPECT_TRUE(director->destroyOnNewLevel.Empty());
}

class Saws : public Shots {
 protected:
  GameObject* SawTemplate() {
    GameObject* g = NewTemplate("saw");
    auto* s = g->AddComponent<Sawblade>();
    s->layermask = Mask(kEnemyLayer);
    s->homing = true;
    return g;
  }
};

TEST_F(Saws, SawCutsEachEnemyOnceWithOneLessDamageEachTime) {
  GameObject* tmpl = SawTemplate();
  // The target walks towards waypoint 3 (x = 30); others stand behind it on the path.
  Enemy* target = Spawn({25, 0, 0}, {}, 3);
  Enemy* b = Spawn({19, 0, 0}, {}, 2);
  Enemy* c = Spawn({14, 0, 0}, {}, 2);
  Enemy* d = Spawn({8, 0, 0}, {}, 1);
  // Damage starts at 3 and drops by one a cut: 3 for the target, 2 at x = 19, 1 at x = 14. Nothing
  // is left for the enemy at x = 8, so the saw ends before it.
  Ref<Sawblade> saw = Launch<Sawblade>(tmpl, {25, 0, 4}, Facing({0, 0, -1}), target->gameObject(), 8, 3);
  // Checked before any step: the saw has taken over its target's waypoint during the launch.
  EXPECT_EQ(saw->nextWaypoint.Get(), path[3]);
  EXPECT_TRUE(RunUntil([&] { return !saw; }, 6.0f));
  EXPECT_EQ(Lost(target), 3);
  EXPECT_EQ(Lost(b), 2);
  EXPECT_EQ(Lost(c), 1);
  EXPECT_EQ(Lost(d), 0);
}

TEST_F(Saws, SawWhoseTargetDiedTurnsBackAndEndsAtTheEntrance) {
  GameObject* tmpl = SawTemplate();
  Enemy* target = Spawn({15, 0, 0}, {}, 2);
  Ref<Sawblade> saw = Launch<Sawblade>(tmpl, {15, 0, 3}, Facing({0, 0, -1}), target->gameObject(), 10, 5);
  // The target dies before the saw's first step. The waypoint taken at launch, 2, is still known,
  // so the saw can turn to the one before it, 1.
  target->Die();
  world.Step();
  EXPECT_TRUE(saw->pathMode);
  EXPECT_EQ(saw->nextWaypoint.Get(), path[1]);
  // Back past waypoint 1 to the entrance (waypoint 0), which has nothing before it.
  EXPECT_TRUE(RunUntil([&] { return !saw; }, 3.0f));
  EXPECT_LT(world.scene().ObjectCount(), 30u);
}

TEST_F(Shots, SnowflakeFallsOntoWhatIsBelowIt) {
  GameObject* tmpl = NewTemplate("flake");
  auto* f = tmpl->AddComponent<SnowFlake>();
  f->layermask = Mask(kEnemyLayer);
  Enemy* e = Spawn({3, 0, 0});
  // No target and no turn: the flake has to come down the 3 units by itself.
  Ref<SnowFlake> flake = Launch<SnowFlake>(tmpl, {3, 3, 0}, glm::quat(1, 0, 0, 0), nullptr, 5);
  EXPECT_TRUE(RunUntil([&] { return !flake; }, 2.0f));
  EXPECT_EQ(Lost(e), 10);
}

class Trails : public Shots {
 protected:
  GameObject* FxTemplate() {
    GameObject* root = NewTemplate("fx");
    auto* fx = root->AddComponent<ProjectileFX>();
    GameObject* kids[3] = {NewTemplate("bleed"), NewTemplate("burn"), NewTemplate("poison")};
    for (GameObject* k : kids) {
      k->transform()->SetParent(root->transform());
      k->AddComponent<ParticleSystem>();
      // The children start switched off, so an active one proves that the effect turned it on.
      k->SetActive(false);
    }
    fx->bleedingPS = kids[0];
    fx->burrningPS = kids[1];
    fx->poisonPS = kids[2];
    return root;
  }
  Tower* Shooter() {
    Tower* tmpl = TowerTemplate(TowerType::Crossbow);
    tmpl->projectile = BoltTemplate();
    tmpl->extraProjectileFX = FxTemplate();
    // Burn is the only chance raised here, so the burning particles should show and the bleeding
    // ones should not.
    tmpl->baseBurnPercentage = 0.2f;
    Tower* t = Place(tmpl, 5, 3);
    world.Run(1.2f);
    Spawn({5, 0, 0});
    // A zero timer forces a target scan in the caller's next step. The 1.2 s run before it lets
    // the shot timer fill, so the shot can follow in that same step.
    t->lastTargetUpdate = 0;
    return t;
  }
};

TEST_F(Trails, TrailShowsTheShotsStatusesAndOutlivesTheHitBriefly) {
  Shooter();
  world.Step();
  std::vector<ProjectileFX*> fx = FindObjectsOfType<ProjectileFX>();
  ASSERT_EQ(fx.size(), 1u);
  Ref<ProjectileFX> trail(fx[0]);
  EXPECT_TRUE(trail->burrningPS->activeSelf());
  EXPECT_FALSE(trail->bleedingPS->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return FindObjectsOfType<Projectile>().empty(); }, 1.0f));
  EXPECT_TRUE(trail);
  // The trail has been let go of by the bolt; still hanging on it, it would have been destroyed
  // with it.
  EXPECT_EQ(trail->transform()->parent(), nullptr);
  world.Run(1.2f);
  EXPECT_FALSE(trail);
}

TEST_F(Trails, WithTheOptionOffNoStatusParticlesShow) {
  options->extraProjectileEffects = false;
  Shooter();
  world.Step();
  std::vector<ProjectileFX*> fx = FindObjectsOfType<ProjectileFX>();
  // The trail object is made even with the option off; only its status particles stay hidden.
  ASSERT_EQ(fx.size(), 1u);
  EXPECT_FALSE(fx[0]->burrningPS->activeSelf());
}

}  // namespace
}  // namespace tw::testing

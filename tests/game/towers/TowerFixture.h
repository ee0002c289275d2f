// A small world for tower tests: the managers a tower talks to, a straight path of
// waypoints along +x ending at the base, enemies standing or walking on it, and tower
// and shot templates made in code. Towers are placed the way the build flow places them.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/economy/ResourceManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/MonsterManager.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/Pathfinder.h"
#include "game/map/Waypoint.h"
#include "game/presentation/DamageTracker.h"
#include "game/presentation/OptionsMenu.h"
#include "game/presentation/SFXManager.h"
#include "game/towers/Projectile.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerManager.h"
#include "game/towers/TowerPlacement.h"
#include "tests/support/TestWorld.h"

namespace tw::testing {

struct Foe {
  int health = 1000;
  int armor = 0;
  int shield = 0;
  float speed = 0;  // standing still unless asked
};

class TowerTest : public ::testing::Test {
 protected:
  static constexpr int kPathLayer = 8;
  static constexpr int kGrassLayer = 9;
  static constexpr int kEnemyLayer = 10;
  static constexpr int kBuildingLayer = 12;
  static LayerMask Mask(int layer) { return LayerMask{1u << layer}; }

  // Path cells along the path (z = 0) and grass a third up on both sides, as real
  // templates need them to place towers and drop mines.
  void LayPathAndGrass() {
    for (int x = -2; x <= 42; ++x) {
      GameObject* g = world.Create("path");
      g->SetLayer(kPathLayer);
      g->transform()->SetPosition({static_cast<float>(x), -0.5f, 0});
      g->AddComponent<BoxCollider>()->size = {1, 1, 1};
    }
    for (int side : {-1, 1}) {
      GameObject* g = world.Create("grass");
      g->SetLayer(kGrassLayer);
      g->transform()->SetPosition({20, -0.5f + 1.0f / 3.0f, side * 3.0f});
      g->AddComponent<BoxCollider>()->size = {46, 1, 5};
    }
  }

  void SetUp() override {
    Layers::SetName(kPathLayer, "Path");
    Layers::SetName(kGrassLayer, "Grass");
    Layers::SetName(kEnemyLayer, "Enemy");
    Layers::SetName(kBuildingLayer, "Building");
    physics = world.runtime().AddOwnedSystem(std::make_unique<PhysicsWorld>());
    world.Create("MonsterManager")->AddComponent<MonsterManager>();
    director = world.Create("SpawnManager")->AddComponent<SpawnManager>();
    resources = world.Create("ResourceManager")->AddComponent<ResourceManager>();
    tracker = world.Create("DamageTracker")->AddComponent<DamageTracker>();
    sfx = world.Create("SFXManager")->AddComponent<SFXManager>();
    options = world.Create("OptionsMenu")->AddComponent<OptionsMenu>();
    GameObject* reg = world.Create("TowerManager");
    registry = reg->AddComponent<TowerManager>();
    registry->global = reg->AddComponent<TowerFlyweight>();
    for (TowerType t : kRealTowerTypes) {
      TowerFlyweight* f =
          world.Create(std::string("flyweight") + EnumNames<TowerType>::Get()[int(t)])->AddComponent<TowerFlyweight>();
      f->towerTypeForDamageTracker = t;
      Record(t) = f;
    }
    // Five waypoints 10 units apart along +x; the last is the base.
    for (int i = 0; i < 5; ++i) {
      GameObject* g = world.Create("wp" + std::to_string(i));
      g->transform()->SetPosition({10.0f * static_cast<float>(i), 0, 0});
      path.push_back(g->AddComponent<Waypoint>());
    }
    for (int i = 0; i + 1 < 5; ++i) {
      path[i]->SetNextWaypoint(path[i + 1]);
      path[i + 1]->AddPreviousWaypoint(path[i]);
    }
    world.Step();
    // The managers have read the (empty) profile; now the figures the tests want.
    resources->gold = 1000;
    resources->maxMana = 1000;
    resources->mana = 1000;
    resources->manaGen = 0;
    options->extraProjectileEffects = true;
  }

  void TearDown() override { Layers::Reset(); }

  Ref<TowerFlyweight>& Record(TowerType t) {
    switch (t) {
      case TowerType::Crossbow:
        return registry->crossbow;
      case TowerType::Morter:
        return registry->morter;
      case TowerType::TeslaCoil:
        return registry->teslaCoil;
      case TowerType::Frost:
        return registry->frostKeep;
      case TowerType::Obelisk:
        return registry->obelisk;
      case TowerType::FlameThrower:
        return registry->flameThrower;
      case TowerType::PoisonSprayer:
        return registry->poisonSprayer;
      case TowerType::Radar:
        return registry->radar;
      case TowerType::ParticleCannon:
        return registry->particleCannon;
      case TowerType::Shredder:
        return registry->shredder;
      case TowerType::Encampment:
        return registry->encampment;
      default:
        return registry->lookout;
    }
  }

  // An enemy on the path, heading for waypoint `towards`, as the wave director sets one up.
  Enemy* Spawn(glm::vec3 at, const Foe& f = {}, int towards = 1) {
    GameObject* g = world.Create("enemy");
    g->transform()->SetPosition(at);
    g->SetLayer(kEnemyLayer);
    g->AddComponent<SphereCollider>()->isTrigger = true;
    auto* p = g->AddComponent<Pathfinder>();
    auto* e = g->AddComponent<Enemy>();
    e->pathfinder = p;
    e->baseHealth = f.health;
    e->baseArmor = f.armor;
    e->baseShield = f.shield;
    e->baseSpeed = f.speed;
    e->SetStats();
    e->SetFirstSpawnPoint(path[static_cast<size_t>(towards)]);
    director->currentEnemies.Add(Ref<Enemy>(e));
    return e;
  }

  // A template object outside every scene.
  GameObject* NewTemplate(const std::string& name) {
    templates.push_back(std::make_unique<GameObject>(name));
    return templates.back().get();
  }

  // A plain bolt that hits enemies.
  GameObject* BoltTemplate(bool homing = true) {
    GameObject* g = NewTemplate("bolt");
    auto* p = g->AddComponent<Projectile>();
    p->layermask = Mask(kEnemyLayer);
    p->homing = homing;
    return g;
  }

  // A tower template of class T: damage `dmg` lands as `dmg` on health (multiplier 1).
  template <class T = Tower>
  T* TowerTemplate(TowerType type, int dmg = 10, float rpm = 60, float range = 5) {
    GameObject* g = NewTemplate("tower");
    T* t = g->AddComponent<T>();
    t->towerType = type;
    t->baseDamage = dmg;
    t->baseHealthDamage = t->baseArmorDamage = t->baseShieldDamage = 1;
    t->rpm = rpm;
    t->baseRange = range;
    t->enemyLayerMask = Mask(kEnemyLayer);
    t->buildingLayerMask = Mask(kBuildingLayer);
    return t;
  }

  // Places a copy at a world point at height 1/3 (no height bonus) unless told.
  template <class T = Tower>
  T* Place(const T* tmpl, float x, float z, float y = 1.0f / 3.0f) {
    Tower* t = TowerPlacement::PlaceTemplate(tmpl->gameObject(), {x, y, z});
    return dynamic_cast<T*>(t);
  }

  // Steps frames until the condition holds or `seconds` have passed; true if it held.
  template <class F>
  bool RunUntil(F&& done, float seconds) {
    const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      world.Step();
    }
    return done();
  }

  static int Lost(const Enemy* e, const Foe& f = {}) { return f.health - e->health; }

  TestWorld world;
  PhysicsWorld* physics = nullptr;
  SpawnManager* director = nullptr;
  ResourceManager* resources = nullptr;
  DamageTracker* tracker = nullptr;
  SFXManager* sfx = nullptr;
  OptionsMenu* options = nullptr;
  TowerManager* registry = nullptr;
  std::vector<Waypoint*> path;
  std::vector<std::unique_ptr<GameObject>> templates;
};

}  // namespace tw::testing

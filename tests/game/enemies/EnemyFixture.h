// A small world for enemy tests: the managers an enemy talks to, a straight path of
// waypoints along +x ending at the base, and enemies made in code.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/economy/ResourceManager.h"
#include "game/enemies/BattleCry.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/HealthBar.h"
#include "game/enemies/MonsterManager.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/Pathfinder.h"
#include "game/map/Waypoint.h"
#include "game/presentation/DamageTracker.h"
#include "game/presentation/SFXManager.h"
#include "tests/support/TestWorld.h"

namespace tw::testing {

struct EnemyStats {
  int health = 100;
  int armor = 0;
  int shield = 0;
  float speed = 2;
  int level = 1;
};

class EnemyTest : public ::testing::Test {
 protected:
  static constexpr int kEnemyLayer = 9;

  void SetUp() override {
    Layers::SetName(kEnemyLayer, "Enemy");
    physics = world.runtime().AddOwnedSystem(std::make_unique<PhysicsWorld>());
    monsters = world.Create("MonsterManager")->AddComponent<MonsterManager>();
    director = world.Create("SpawnManager")->AddComponent<SpawnManager>();
    resources = world.Create("ResourceManager")->AddComponent<ResourceManager>();
    tracker = world.Create("DamageTracker")->AddComponent<DamageTracker>();
    sfx = world.Create("SFXManager")->AddComponent<SFXManager>();
    // Four waypoints 10 units apart, the last the base.
    for (int i = 0; i < 4; ++i) {
      GameObject* g = world.Create("wp" + std::to_string(i));
      g->transform()->SetPosition({10.0f * static_cast<float>(i), 0, 0});
      path.push_back(g->AddComponent<Waypoint>());
    }
    for (int i = 0; i + 1 < 4; ++i) {
      path[i]->SetNextWaypoint(path[i + 1]);
      path[i + 1]->AddPreviousWaypoint(path[i]);
    }
    // Let the managers and waypoints run their first frame.
    world.Step();
  }

  void TearDown() override { Layers::Reset(); }

  // Fills an enemy object (live or template) with its components.
  Enemy* Furnish(GameObject* g, const EnemyStats& s) {
    g->SetLayer(kEnemyLayer);
    g->AddComponent<SphereCollider>()->isTrigger = true;
    auto* p = g->AddComponent<Pathfinder>();
    auto* e = g->AddComponent<Enemy>();
    e->pathfinder = p;
    e->baseHealth = s.health;
    e->baseArmor = s.armor;
    e->baseShield = s.shield;
    e->baseSpeed = s.speed;
    e->level = s.level;
    return e;
  }

  // A live enemy on the first waypoint, set up as the wave director does.
  Enemy* Spawn(const EnemyStats& s = {}, glm::vec3 at = {0, 0, 0}) {
    GameObject* g = world.Create("enemy");
    g->transform()->SetPosition(at);
    Enemy* e = Furnish(g, s);
    e->SetStats();
    e->SetFirstSpawnPoint(path[1]);
    director->currentEnemies.Add(Ref<Enemy>(e));
    return e;
  }

  // An enemy template: an object outside every scene.
  GameObject* Template(const EnemyStats& s = {}) {
    templates.push_back(std::make_unique<GameObject>("enemyTemplate"));
    Furnish(templates.back().get(), s);
    return templates.back().get();
  }

  BattleCry* AddCry(Enemy* e, BattleCryTrigger trigger, float radius = 3) {
    auto* cry = e->gameObject()->AddComponent<BattleCry>();
    cry->myTrigger = trigger;
    cry->cryRadius = radius;
    cry->enemyLayerMask.value = 1u << kEnemyLayer;
    e->battleCries.push_back(cry);
    return cry;
  }

  // A plain hit: no statuses, no critical chance, no stun.
  static void Hit(Enemy* e, int base, int h, int a, int s, TowerType who = TowerType::Crossbow) {
    e->TakeDamage(who, base, h, a, s, 0, 0, 0, 0, 0, 0);
  }

  TestWorld world;
  PhysicsWorld* physics = nullptr;
  MonsterManager* monsters = nullptr;
  SpawnManager* director = nullptr;
  ResourceManager* resources = nullptr;
  DamageTracker* tracker = nullptr;
  SFXManager* sfx = nullptr;
  std::vector<Waypoint*> path;
  std::vector<std::unique_ptr<GameObject>> templates;
};

}  // namespace tw::testing

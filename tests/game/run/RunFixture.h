// A small run world for the run, map and wave tests: the managers of a game scene made
// in code, tile templates with one waypoint per open side, start tiles at the origin,
// and a tiny enemy template. Everything is authored here instead of in content files.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "game/economy/ResourceManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/MonsterManager.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/Pathfinder.h"
#include "game/map/TerrainTile.h"
#include "game/map/TileManager.h"
#include "game/map/TileSpawnLocation.h"
#include "game/map/Waypoint.h"
#include "game/run/GameManager.h"
#include "tests/support/TestWorld.h"

namespace tw::testing {

// Open sides of a tile, in its own frame.
struct Sides {
  bool left = false, top = false, right = false;
};

// Owns template objects (objects of no scene) for the length of a test.
class TemplateKit {
 public:
  GameObject* Root(const std::string& name) {
    owned_.push_back(std::make_unique<GameObject>(name));
    return owned_.back().get();
  }
  GameObject* Child(GameObject* parent, const std::string& name, glm::vec3 localPosition) {
    GameObject* g = Root(name);
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(localPosition);
    return g;
  }

  // A path tile: entrances at the middle of each open side, all leading through the
  // centre to `last` on its own south edge.
  TerrainTile* Tile(const std::string& name, Sides s) {
    GameObject* root = Root(name);
    auto* tile = root->AddComponent<TerrainTile>();
    auto* last = Child(root, "last", {0, 0, -3.5f})->AddComponent<Waypoint>();
    auto* centre = Child(root, "centre", {0, 0, 0})->AddComponent<Waypoint>();
    Link(centre, last);
    tile->last = last;
    auto side = [&](bool open, const char* n, glm::vec3 at, Ref<Waypoint>& field) {
      if (!open) return;
      auto* w = Child(root, n, at)->AddComponent<Waypoint>();
      Link(w, centre);
      field = w;
    };
    side(s.left, "left", {-3.5f, 0, 0}, tile->left);
    side(s.top, "top", {0, 0, 3.5f}, tile->top);
    side(s.right, "right", {3.5f, 0, 0}, tile->right);
    return tile;
  }

  // A dead end: its far end is its own `last`'s one predecessor.
  TerrainTile* DeadEnd(const std::string& name) {
    GameObject* root = Root(name);
    auto* tile = root->AddComponent<TerrainTile>();
    auto* last = Child(root, "last", {0, 0, -3.5f})->AddComponent<Waypoint>();
    auto* end = Child(root, "end", {0, 0, 0})->AddComponent<Waypoint>();
    Link(end, last);
    tile->last = last;
    return tile;
  }

  TileSpawnLocation* Spot() {
    GameObject* root = Root("spot");
    return root->AddComponent<TileSpawnLocation>();
  }

  // An enemy of one health layer that walks at `speed`.
  GameObject* EnemyTemplate(const std::string& name, int health = 10, float speed = 2, int damageToTower = 1) {
    GameObject* root = Root(name);
    auto* p = root->AddComponent<Pathfinder>();
    auto* e = root->AddComponent<Enemy>();
    e->pathfinder = p;
    e->baseHealth = health;
    e->baseSpeed = speed;
    e->damageToTower = damageToTower;
    return root;
  }

  static void Link(Waypoint* from, Waypoint* to) {
    from->next = to;
    to->previous.push_back(from);
  }

 private:
  std::vector<std::unique_ptr<GameObject>> owned_;
};

// A live start tile at the origin whose base waypoint is at its centre; entrances as given.
struct StartTile {
  TerrainTile* tile = nullptr;
  Waypoint* base = nullptr;
  std::vector<Ref<Waypoint>> entrances;
};

inline StartTile MakeStartTile(TestWorld& world, const std::string& name, Sides s, float authoredYaw = 0) {
  StartTile out;
  GameObject* root = world.Create(name);
  root->transform()->SetEulerAngles({0, authoredYaw, 0});
  out.tile = root->AddComponent<TerrainTile>();
  GameObject* b = world.Create(name + "/base", root->transform());
  out.base = b->AddComponent<Waypoint>();
  out.tile->last = out.base;
  auto side = [&](bool open, const char* n, glm::vec3 at, Ref<Waypoint>& field) {
    if (!open) return;
    GameObject* g = world.Create(name + "/" + n, root->transform());
    g->transform()->SetLocalPosition(at);
    auto* w = g->AddComponent<Waypoint>();
    TemplateKit::Link(w, out.base);
    field = w;
    out.entrances.push_back(w);
  };
  side(s.left, "left", {-3.5f, 0, 0}, out.tile->left);
  side(s.top, "top", {0, 0, 3.5f}, out.tile->top);
  side(s.right, "right", {3.5f, 0, 0}, out.tile->right);
  return out;
}

// The managers of a game scene with three start tiles, one enemy kind for every row of
// the level table, and tile families filled by the test.
class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    Time::Reset();
  }
  void TearDown() override {
    Prefs::DeleteAll();
    Time::Reset();
  }

  // Builds the scene; call after setting profile keys. Runs no frame.
  void Build(int storedMode = 1) {
    Prefs::SetInt("GameMode", storedMode);
    tiles = world.Create("TileManager")->AddComponent<TileManager>();
    waves = world.Create("SpawnManager")->AddComponent<SpawnManager>();
    world.Create("MonsterManager")->AddComponent<MonsterManager>();
    resources = world.Create("ResourceManager")->AddComponent<ResourceManager>();
    tiles->tileSpawnLocation = kit.Spot();
    basic = kit.EnemyTemplate("basic");
    boss = kit.EnemyTemplate("boss", 1000, 1, 5);
    for (Ref<GameObject>* slot :
         {&waves->level1Enemy, &waves->level3Enemy, &waves->level5Enemy, &waves->level7Enemy, &waves->level9Enemy,
          &waves->level12Enemy, &waves->level16Enemy, &waves->level18Enemy, &waves->level20Enemy,
          &waves->level21Enemy, &waves->level23Enemy, &waves->level26Enemy, &waves->level28Enemy,
          &waves->level30Enemy, &waves->level32Enemy, &waves->level36Enemy, &waves->level38Enemy,
          &waves->level40Enemy})
      *slot = basic;
    for (Ref<GameObject>* slot : {&waves->level15Boss, &waves->level25Boss, &waves->level35Boss, &waves->level45Boss})
      *slot = boss;
    single = MakeStartTile(world, "single", {false, true, false});
    twin = MakeStartTile(world, "double", {true, false, true});
    triple = MakeStartTile(world, "triple", {true, true, true});
    // In a scene file the fields are set before Awake; here the object is woken after.
    GameObject* g = world.Create("GameManager");
    g->SetActive(false);
    run = g->AddComponent<GameManager>();
    run->tileManager = tiles;
    run->spawnManager = waves;
    run->singleStartTile = single.tile;
    run->doubleStartTile = twin.tile;
    run->tripleStartTile = triple.tile;
    run->singleStartWaypoints = single.entrances;
    run->doubleStartWaypoints = twin.entrances;
    run->tripleStartWaypoints = triple.entrances;
    run->GetGuanggao = world.Create("offer");
    run->GetGuanggao->SetActive(false);
    g->SetActive(true);
  }

  // Families: `n` templates each of every family (dead ends included).
  void FillFamilies(int n = 1) {
    for (int i = 0; i < n; ++i) {
      const std::string k = std::to_string(i);
      tiles->deadEndTiles.push_back(kit.DeadEnd("dead" + k));
      tiles->Ltiles.push_back(kit.Tile("L" + k, {true, false, false}));
      tiles->Ttiles.push_back(kit.Tile("T" + k, {false, true, false}));
      tiles->Rtiles.push_back(kit.Tile("R" + k, {false, false, true}));
      tiles->LTtiles.push_back(kit.Tile("LT" + k, {true, true, false}));
      tiles->LRtiles.push_back(kit.Tile("LR" + k, {true, false, true}));
      tiles->TRtiles.push_back(kit.Tile("TR" + k, {false, true, true}));
      tiles->LTRtiles.push_back(kit.Tile("LTR" + k, {true, true, true}));
    }
  }

  // Kills every enemy as it appears until the wave has ended (or `limit` seconds passed).
  void ClearWave(float limit = 600.0f) {
    for (float t = 0; t < limit && waves->combat; t += 0.02f) {
      for (const Ref<Enemy>& e : waves->currentEnemies.Snapshot())
        if (e) e->Die();
      world.Step();
    }
  }

  // The first frames: the grid offers its spots, which register on the frame after.
  void FirstFrames() { world.Steps(2); }

  // The offered spots, in the wave director's set order.
  std::vector<TileSpawnLocation*> Spots() const {
    std::vector<TileSpawnLocation*> out;
    for (const Ref<GameObject>& g : waves->tileSpawnUis.Snapshot())
      if (g) out.push_back(g->GetComponent<TileSpawnLocation>());
    return out;
  }

  TestWorld world;
  TemplateKit kit;
  TileManager* tiles = nullptr;
  SpawnManager* waves = nullptr;
  ResourceManager* resources = nullptr;
  GameManager* run = nullptr;
  GameObject* basic = nullptr;
  GameObject* boss = nullptr;
  StartTile single, twin, triple;
};

}  // namespace tw::testing

// A late wave: towers of all twelve kinds from their real templates along a long path,
// and enemies walking it. Cost per frame and per fixed step, split into target scans,
// shots in flight and damage, for several sizes so that the growth can be read off.
// `share60Hz` is a frame's cost as a fraction of a 60 Hz frame (16.7 ms), same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/GameComponents.h"
#include "game/economy/ResourceManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/MonsterManager.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/Pathfinder.h"
#include "game/map/Waypoint.h"
#include "game/towers/Projectile.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerManager.h"
#include "game/towers/TowerPlacement.h"

namespace tw {
namespace {

constexpr float k60Hz = 1.0f / 60.0f;
// Towers stand every 10 units, alternately either side, along a path whose length does
// not change with the counts: the enemies' density stays that of a 200-tower map.
constexpr float kSpacing = 10.0f;
constexpr float kPathLength = 2020.0f;

ContentLibrary& Content() {
  static ContentLibrary* library = [] {
    Log::SetQuiet(true);
    RegisterAllComponents();
    auto* l = new ContentLibrary();
    l->Open(std::string(TW_SOURCE_DIR) + "/content");
    return l;
  }();
  return *library;
}

class LateWave {
 public:
  LateWave(int towers, int enemies) {
    Random::InitState(7);
    Content();
    runtime_.AddOwnedSystem(std::make_unique<PhysicsWorld>());
    Scene& s = runtime_.activeScene();
    s.CreateObject("MonsterManager")->AddComponent<MonsterManager>();
    waves = s.CreateObject("SpawnManager")->AddComponent<SpawnManager>();
    resources = s.CreateObject("ResourceManager")->AddComponent<ResourceManager>();
    Instantiate(Content().GetTemplate("templates/towers/TowerManager.json"), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    const float length = kPathLength;
    // The path: one row of one-unit path cells, as tiles make them, and waypoints every
    // 10 units to the base.
    for (int x = 0; x < static_cast<int>(length); ++x) {
      GameObject* cell = s.CreateObject("path");
      cell->SetLayer(Layers::NameToLayer("Path"));
      cell->transform()->SetPosition({static_cast<float>(x), -0.5f, 0});
      cell->AddComponent<BoxCollider>()->size = {1, 1, 1};
    }
    const int points = static_cast<int>(length / 10.0f) + 1;
    for (int i = 0; i < points; ++i) {
      GameObject* g = s.CreateObject("wp");
      g->transform()->SetPosition({10.0f * static_cast<float>(i), 0, 0});
      path_.push_back(g->AddComponent<Waypoint>());
    }
    for (int i = 0; i + 1 < points; ++i) {
      path_[i]->SetNextWaypoint(path_[i + 1]);
      path_[i + 1]->AddPreviousWaypoint(path_[i]);
    }
    GameObject* enemy = Content().GetTemplate("templates/enemies/level30Enemy.json");
    for (int i = 0; i < enemies; ++i) {
      const float x = length * static_cast<float>(i) / static_cast<float>(enemies);
      GameObject* g = Instantiate(enemy, {x, 0, 0}, glm::quat(1, 0, 0, 0));
      Enemy* e = g->GetComponent<Enemy>();
      // Tough enough to stay on the field for the whole measurement.
      e->baseHealth = 1000000000;
      e->SetStats();
      e->SetFirstSpawnPoint(path_[static_cast<size_t>(x / 10.0f) + 1]);
      waves->currentEnemies.Add(Ref<Enemy>(e));
    }
    for (int i = 0; i < towers; ++i) {
      const TowerType kind = kRealTowerTypes[static_cast<size_t>(i) % kRealTowerTypes.size()];
      const int x = static_cast<int>(kSpacing * static_cast<float>(i)) + 5;
      TowerPlacement::Place(Content(), kind, x, i % 2 == 0 ? 2 : -2, 1.0f / 3.0f);
    }
    runtime_.Frame(0.02f);
    waves->combat = true;
    resources->mana = resources->maxMana = 1000000000;
    // Past the towers' first scans and into steady fire.
    for (int i = 0; i < 120; ++i) runtime_.Frame(k60Hz);
  }

  Runtime& runtime() { return runtime_; }
  SpawnManager* waves = nullptr;
  ResourceManager* resources = nullptr;

 private:
  Runtime runtime_;
  std::vector<Waypoint*> path_;
};

void Report(benchmark::State& state, double seconds, int towers, int enemies) {
  const double perIteration = seconds / static_cast<double>(state.iterations());
  state.counters["towers"] = towers;
  state.counters["enemies"] = enemies;
  state.counters["ms"] = perIteration * 1e3;
  state.counters["share60Hz"] = perIteration / (1.0 / 60.0);
}

// A whole 60 Hz frame: pending starts, on average 0.83 fixed steps (movement, scans,
// shots), updates (aiming, experience, firing), tasks, destruction.
void BM_Frame(benchmark::State& state) {
  const int towers = static_cast<int>(state.range(0));
  const int enemies = static_cast<int>(state.range(1));
  LateWave w(towers, enemies);
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    w.runtime().Frame(k60Hz);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  Report(state, seconds, towers, enemies);
}

// A frame of exactly one fixed step (0.02 s).
void BM_FixedStepFrame(benchmark::State& state) {
  const int towers = static_cast<int>(state.range(0));
  const int enemies = static_cast<int>(state.range(1));
  LateWave w(towers, enemies);
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    w.runtime().Frame(0.02f);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  Report(state, seconds, towers, enemies);
}

// Every tower scanning at once (the worst step; scans are normally spread over 0.25-1 s).
void BM_ScanAll(benchmark::State& state) {
  const int towers = static_cast<int>(state.range(0));
  const int enemies = static_cast<int>(state.range(1));
  LateWave w(towers, enemies);
  std::vector<Tower*> all = FindObjectsOfType<Tower>();
  std::vector<Collider*> found;
  double seconds = 0;
  int picked = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (Tower* t : all) {
      Physics::OverlapSphereNonAlloc(t->transform()->position(), t->range, found, t->enemyLayerMask.value);
      if (!found.empty() && t->SelectEnemy(found)) ++picked;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  benchmark::DoNotOptimize(picked);
  Report(state, seconds, towers, enemies);
}

// The shots in flight, one fixed step of theirs (their hit queries and moves).
void BM_ShotsStep(benchmark::State& state) {
  const int towers = static_cast<int>(state.range(0));
  const int enemies = static_cast<int>(state.range(1));
  LateWave w(towers, enemies);
  std::vector<Projectile*> shots = FindObjectsOfType<Projectile>();
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (Projectile* p : shots) {
      if (p->gameObject()->destroyed()) continue;
      p->CheckForHits();
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    w.runtime().Frame(0.02f);
    shots = FindObjectsOfType<Projectile>();
    state.ResumeTiming();
  }
  state.counters["shots"] = static_cast<double>(shots.size());
  Report(state, seconds, towers, enemies);
}

// The damage operation: one hit on each of 200 enemies (a busy step's worth of hits).
void BM_Damage(benchmark::State& state) {
  const int towers = static_cast<int>(state.range(0));
  const int enemies = static_cast<int>(state.range(1));
  LateWave w(towers, enemies);
  std::vector<Enemy*> all = FindObjectsOfType<Enemy>();
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < 200 && i < all.size(); ++i)
      all[i * all.size() / 200]->TakeDamage(TowerType::Crossbow, 5, 1, 1, 1, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.0f);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  Report(state, seconds, towers, enemies);
}

void Sizes(benchmark::internal::Benchmark* b) {
  // Without towers: what the enemies cost on their own.
  b->Args({200, 2000})->Args({100, 2000})->Args({50, 2000})->Args({0, 2000})->Args({200, 1000})->Args({200, 500});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Frame)->Apply(Sizes);
BENCHMARK(BM_FixedStepFrame)->Apply(Sizes);
BENCHMARK(BM_ScanAll)->Args({200, 2000})->Args({100, 2000})->Args({200, 1000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShotsStep)->Args({200, 2000})->Args({100, 2000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Damage)->Args({200, 2000})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();

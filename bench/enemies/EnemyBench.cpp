// Enemies walking a long branching path with statuses ticking (slow, burn, bleed,
// regeneration): the cost of one frame for 1,000, 2,000 and 4,000 of them. The figures
// are meant as ratios within one run: the cost should grow about linearly.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/MonsterManager.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/Pathfinder.h"
#include "game/map/Waypoint.h"
#include "game/presentation/DamageTracker.h"

namespace tw {
namespace {

constexpr int kEnemyLayer = 9;
constexpr int kBranches = 8;
constexpr int kBranchLength = 60;
constexpr int kTrunkLength = 60;
constexpr float kSpacing = 7.0f;

struct Battlefield {
  Runtime runtime;
  std::vector<Waypoint*> entrances;
  std::vector<Enemy*> enemies;

  GameObject* Create(const std::string& name) { return runtime.activeScene().CreateObject(name); }

  Waypoint* MakeWaypoint(glm::vec3 at, Waypoint* next) {
    GameObject* g = Create("wp");
    g->transform()->SetPosition(at);
    auto* w = g->AddComponent<Waypoint>();
    if (next) {
      w->SetNextWaypoint(next);
      next->AddPreviousWaypoint(w);
    }
    return w;
  }

  // A trunk to the base along -z, with branches fanning out from its far end: paths
  // 840 units long, long enough that nobody arrives while the benchmark runs.
  void BuildPath() {
    Waypoint* w = MakeWaypoint({0, 0, 0}, nullptr);
    for (int i = 1; i <= kTrunkLength; ++i) w = MakeWaypoint({0, 0, kSpacing * i}, w);
    Waypoint* fork = w;
    for (int b = 0; b < kBranches; ++b) {
      Waypoint* v = fork;
      const float side = kSpacing * static_cast<float>(b - kBranches / 2);
      for (int i = 1; i <= kBranchLength; ++i)
        v = MakeWaypoint(
            {side * static_cast<float>(i) / kBranchLength, 0, fork->transform()->position().z + kSpacing * i}, v);
      entrances.push_back(v);
    }
  }

  void Spawn(int count) {
    SpawnManager* director = SpawnManager::instance.Get();
    for (int i = 0; i < count; ++i) {
      Waypoint* entrance = entrances[static_cast<size_t>(i) % entrances.size()];
      GameObject* g = Create("enemy");
      g->SetLayer(kEnemyLayer);
      // Spread along the first stretch so that they do not all stand on one point.
      g->transform()->SetPosition(entrance->transform()->position() +
                                  glm::vec3(0, 0, 0.05f * static_cast<float>(i / 8)));
      g->AddComponent<SphereCollider>()->isTrigger = true;
      auto* p = g->AddComponent<Pathfinder>();
      auto* e = g->AddComponent<Enemy>();
      e->pathfinder = p;
      e->baseHealth = 1 << 30;
      e->baseArmor = 0;
      e->baseShield = 0;
      e->baseSpeed = 1.0f + 0.001f * static_cast<float>(i % 100);
      e->healthRegen = 5;
      e->SetStats();
      e->SetFirstSpawnPoint(entrance->GetNextWaypoint());
      e->health -= 1000000;                   // room to regenerate
      e->bleed = (i % 2 == 0) ? 1 << 24 : 0;  // half of them bleed, which blocks their regeneration
      e->burn = 1 << 24;
      e->AddSlow(0.3f);
      director->currentEnemies.Add(Ref<Enemy>(e));
      enemies.push_back(e);
    }
  }
};

void BM_EnemiesWalking(benchmark::State& state) {
  Layers::SetName(kEnemyLayer, "Enemy");
  Random::InitState(7);
  auto field = std::make_unique<Battlefield>();
  field->runtime.AddOwnedSystem(std::make_unique<PhysicsWorld>());
  field->Create("managers")->AddComponent<MonsterManager>();
  field->Create("director")->AddComponent<SpawnManager>();
  field->Create("tracker")->AddComponent<DamageTracker>();
  field->BuildPath();
  field->Spawn(static_cast<int>(state.range(0)));
  // First frames: every Start, the waypoint distances, the first pulses.
  for (int i = 0; i < 5; ++i) field->runtime.Frame(0.02f);

  int frame = 0;
  for (auto _ : state) {
    field->runtime.Frame(0.02f);
    // Keep the slows from fading out over a long measurement.
    if (++frame % 200 == 0)
      for (Enemy* e : field->enemies) e->AddSlow(0.2f);
  }
  state.counters["enemies"] = static_cast<double>(state.range(0));
  state.counters["secondsPerEnemyFrame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  field.reset();
  Layers::Reset();
}
BENCHMARK(BM_EnemiesWalking)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();

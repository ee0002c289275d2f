// The runtime's hot paths: dispatching a frame to many components, and copying a
// template tree (every enemy, shot and tile is such a copy).
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace tw {
namespace {

class Ticker : public Component {
  TW_COMPONENT(Ticker)
 public:
  int ticks = 0;
  Ref<Ticker> other;
  void Reflect(FieldVisitor& v) override { Field(v, "other", other); }
  void Update() override { ++ticks; }
  void FixedUpdate() override { ++ticks; }
};

// A component that overrides nothing: the dispatcher should learn to skip it.
class Inert : public Component {
  TW_COMPONENT(Inert)
};

void BM_FrameDispatch(benchmark::State& state) {
  Runtime rt;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    GameObject* g = rt.activeScene().CreateObject("t");
    if (i % 2 == 0)
      g->AddComponent<Ticker>();
    else
      g->AddComponent<Inert>();
  }
  rt.Frame(0.02f);
  for (auto _ : state) rt.Frame(0.02f);  // one fixed step and one update per frame
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["components"] = n;
}
BENCHMARK(BM_FrameDispatch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Instantiate50(benchmark::State& state) {
  Runtime rt;
  // A template of 50 objects in a shallow tree, each with a reference to its sibling.
  GameObject* root = rt.activeScene().CreateObject("root");
  root->SetActive(false);
  Ticker* prev = nullptr;
  for (int i = 0; i < 49; ++i) {
    GameObject* g = rt.activeScene().CreateObject("part", i < 7 ? root->transform() : root->transform()->GetChild(i % 7));
    auto* t = g->AddComponent<Ticker>();
    if (prev) t->other = prev;
    prev = t;
  }
  int made = 0;
  for (auto _ : state) {
    GameObject* copy = rt.Instantiate(root, glm::vec3(1, 0, 1), glm::quat(1, 0, 0, 0));
    benchmark::DoNotOptimize(copy);
    rt.Destroy(copy);
    if (++made % 64 == 0) {
      state.PauseTiming();
      rt.Frame(0.0f);  // lets the destroyed copies go
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Instantiate50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();

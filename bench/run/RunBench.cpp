// A whole run of the real game scene with the `tiles` player, as `tilewarden-sim run`
// plays it: reports game seconds simulated per wall second (goal: at least 1000).
#include <benchmark/benchmark.h>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/storage/MemoryProfileStore.h"
#include "engine/storage/Prefs.h"
#include "game/GameComponents.h"
#include "game/players/HeadlessRun.h"

#if __has_include("engine/physics/PhysicsComponents.h")
#include "engine/physics/PhysicsComponents.h"
#endif
#if __has_include("engine/render/RenderComponents.h")
#include "engine/render/RenderComponents.h"
#endif
#if __has_include("engine/ui/UiComponents.h")
#include "engine/ui/UiComponents.h"
#endif

namespace {

void WholeRun(benchmark::State& state) {
  tw::Log::SetQuiet(true);
  tw::RegisterPhysicsComponents();
  tw::RegisterRenderComponents();
  tw::RegisterUiComponents();
  tw::RegisterGameComponents();
  tw::ContentLibrary library;
  if (!library.Open(std::string(TW_SOURCE_DIR) + "/content")) {
    state.SkipWithError("content did not open");
    return;
  }
  double sim = 0, wall = 0;
  for (auto _ : state) {
    tw::Prefs::Use(std::make_unique<tw::MemoryProfileStore>());
    tw::HeadlessRunOptions options;
    options.mode = static_cast<int>(state.range(0));
    options.seed = 7;
    options.waves = 30;
    const tw::HeadlessRunResult r = tw::PlayHeadlessRun(library, options);
    sim += r.simSeconds;
    wall += r.wallSeconds;
  }
  state.counters["simSecondsPerWallSecond"] = wall > 0 ? sim / wall : 0;
}
BENCHMARK(WholeRun)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Whole runs of the real game scene with the `tiles` player, as `tilewarden-sim run`
// plays them: game seconds simulated per wall second (goal: at least 1000) and the peak
// resident memory (goal: under 150 MB). The tiles player builds nothing, so its runs end
// in the first waves; the unbreakable-base run plays all 30 waves with every enemy
// walking the whole map, the heaviest load the spine alone can make.
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/storage/MemoryProfileStore.h"
#include "engine/storage/Prefs.h"
#include "game/GameComponents.h"
#include "game/players/HeadlessRun.h"

namespace {

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void PlayRuns(benchmark::State& state, bool unbreakableBase) {
  tw::Log::SetQuiet(true);
  tw::RegisterAllComponents();
  tw::ContentLibrary library;
  if (!library.Open(std::string(TW_SOURCE_DIR) + "/content")) {
    state.SkipWithError("content did not open");
    return;
  }
  double sim = 0, wall = 0;
  int waves = 0;
  for (auto _ : state) {
    tw::Prefs::Use(std::make_unique<tw::MemoryProfileStore>());
    tw::HeadlessRunOptions options;
    options.mode = static_cast<int>(state.range(0));
    options.seed = 7;
    options.waves = 30;
    options.unbreakableBase = unbreakableBase;
    const tw::HeadlessRunResult r = tw::PlayHeadlessRun(library, options);
    sim += r.simSeconds;
    wall += r.wallSeconds;
    waves += r.wavesCompleted;
  }
  state.counters["simSecondsPerWallSecond"] = wall > 0 ? sim / wall : 0;
  state.counters["wavesPerRun"] = static_cast<double>(waves) / static_cast<double>(state.iterations());
  state.counters["peakMB"] = PeakMegabytes();
}

void WholeRun(benchmark::State& state) { PlayRuns(state, false); }
BENCHMARK(WholeRun)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void ThirtyWavesUnbreakableBase(benchmark::State& state) { PlayRuns(state, true); }
BENCHMARK(ThirtyWavesUnbreakableBase)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

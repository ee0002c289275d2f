// The profile's cost per call: SetInt (a committed, fsynced write) and GetInt (a read
// through SQLite) on the file store, beside the memory store and opening the file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/storage/MemoryProfileStore.h"
#include "engine/storage/SqliteProfileStore.h"

namespace tw {
namespace {

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-bench-storage-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  std::string Profile() const { return path_ + "/profile.db"; }

 private:
  std::string path_;
};

// A profile about as full as a long-played one: every unlock and setting key.
void Fill(ProfileStore& store) {
  for (int i = 0; i < 200; ++i) store.SetInt("UnlockKey" + std::to_string(i), 1);
}

void BM_SqliteSetInt(benchmark::State& state) {
  BenchFolder folder;
  auto store = SqliteProfileStore::Open(folder.Profile());
  Fill(*store);
  int value = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store->SetInt("XP", ++value));
}
BENCHMARK(BM_SqliteSetInt)->Unit(benchmark::kMicrosecond);

void BM_SqliteGetInt(benchmark::State& state) {
  BenchFolder folder;
  auto store = SqliteProfileStore::Open(folder.Profile());
  Fill(*store);
  store->SetInt("XP", 5);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("XP", 0));
}
BENCHMARK(BM_SqliteGetInt)->Unit(benchmark::kMicrosecond);

void BM_SqliteGetMissing(benchmark::State& state) {
  BenchFolder folder;
  auto store = SqliteProfileStore::Open(folder.Profile());
  Fill(*store);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("NeverWritten", 0));
}
BENCHMARK(BM_SqliteGetMissing)->Unit(benchmark::kMicrosecond);

void BM_MemorySetInt(benchmark::State& state) {
  MemoryProfileStore store;
  Fill(store);
  int value = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.SetInt("XP", ++value));
}
BENCHMARK(BM_MemorySetInt)->Unit(benchmark::kMicrosecond);

void BM_MemoryGetInt(benchmark::State& state) {
  MemoryProfileStore store;
  Fill(store);
  store.SetInt("XP", 5);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("XP", 0));
}
BENCHMARK(BM_MemoryGetInt)->Unit(benchmark::kMicrosecond);

// Opening includes the integrity check of every page.
void BM_SqliteOpen(benchmark::State& state) {
  BenchFolder folder;
  Fill(*SqliteProfileStore::Open(folder.Profile()));
  for (auto _ : state) benchmark::DoNotOptimize(SqliteProfileStore::Open(folder.Profile()));
}
BENCHMARK(BM_SqliteOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();

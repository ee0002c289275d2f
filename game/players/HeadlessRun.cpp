// The headless run loop: frames at the fixed step, the player between waves and at the
// second-life offer, per-wave figures, and a hash of the end state.
#include "game/players/HeadlessRun.h"

#include <chrono>
#include <cstring>
#include <memory>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/Prefs.h"
#include "game/economy/BuildingManager.h"
#include "game/economy/ResourceManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/TerrainTile.h"
#include "game/map/TileManager.h"
#include "game/map/TileSpawnLocation.h"
#include "game/players/Player.h"
#include "game/players/PlayerTurn.h"
#include "game/presentation/AchievementManager.h"
#include "game/run/GameManager.h"

namespace tw {

namespace {

// A run that neither ends nor stops (a broken scene) is cut off here, in game seconds.
constexpr double kSimSecondsLimit = 4.0 * 3600.0;
// Frames in a row at game speed 0 after which a run counts as hung: nothing headless
// ever sets the speed back once this many frames have passed.
constexpr int kFrozenFramesLimit = 3000;
// Whole points: more than every enemy of a 45-wave run could take from it.
constexpr int kUnbreakableBasePoints = 1000000;

class StateHash {
 public:
  void Add(uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h_ ^= (v >> (8 * i)) & 0xff;
      h_ *= 0x100000001b3ull;
    }
  }
  void Add(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Add(static_cast<uint64_t>(bits));
  }
  void Add(int v) { Add(static_cast<uint64_t>(static_cast<uint32_t>(v))); }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

uint64_t HashState(GameManager* run, SpawnManager* waves, ResourceManager* resources, TileManager* tiles) {
  StateHash h;
  h.Add(Random::State());
  h.Add(run->health);
  h.Add(run->maxHealth);
  h.Add(waves->level);
  h.Add(waves->enemiesSpawned);
  h.Add(resources ? resources->gold : 0);
  h.Add(resources ? resources->mana : 0);
  for (int x = 0; x < TileManager::kGridSize; ++x)
    for (int y = 0; y < TileManager::kGridSize; ++y) {
      h.Add(tiles->intArray[x][y]);
      if (TerrainTile* t = tiles->tileArray[x][y].Get()) h.Add(t->transform()->eulerAngles().y);
    }
  waves->currentEnemies.ForEach([&h](const Ref<Enemy>& e) {
    if (!e) return;
    const glm::vec3 p = e->transform()->position();
    h.Add(p.x), h.Add(p.y), h.Add(p.z);
    h.Add(e->health), h.Add(e->armor), h.Add(e->shield);
  });
  return h.value();
}

}  // namespace

HeadlessRunResult PlayHeadlessRun(ContentLibrary& content, const HeadlessRunOptions& options) {
  HeadlessRunResult result;
  std::shared_ptr<Player> player = options.playerObject;
  if (!player) player = Player::Make(options.player);
  if (!player) {
    result.error = "unknown player " + options.player;
    return result;
  }
  const auto wallStart = std::chrono::steady_clock::now();
  Random::InitState(options.seed);
  // The play menu stores the mode before it loads the game scene.
  Prefs::SetInt("GameMode", options.mode);
  const int xpBefore = Prefs::GetInt("XP", 0);

  Runtime runtime;
  runtime.AddOwnedSystem(std::make_unique<PhysicsWorld>());
  content.InstallSceneBuilder(runtime);
  Time::timeScale = 1.0f;
  if (!runtime.LoadSceneNow("GameScene")) {
    result.error = "the game scene could not be built";
    return result;
  }
  GameManager* run = GameManager::instance.Get();
  SpawnManager* waves = SpawnManager::instance.Get();
  TileManager* tiles = TileManager::instance.Get();
  if (!run || !waves || !tiles) {
    result.error = "the game scene lacks its run controller, wave director or tile grid";
    return result;
  }
  auto kills = [] { return AchievementManager::instance ? AchievementManager::instance->enemiesKilled : 0; };
  auto gold = [] { return ResourceManager::instance ? ResourceManager::instance->gold : 0; };

  struct Counters {
    int spawned, bosses, killed, leaked;
  };
  auto now = [&] { return Counters{waves->enemiesSpawned, waves->bossesSpawned, kills(), run->baseHits}; };
  Counters waveStart{};
  bool waveOpen = false;
  auto closeWave = [&] {
    if (!waveOpen) return;
    const Counters c = now();
    WaveSummary& w = result.waves.back();
    w.spawned = c.spawned - waveStart.spawned;
    w.bosses = c.bosses - waveStart.bosses;
    w.killed = c.killed - waveStart.killed;
    w.leaked = c.leaked - waveStart.leaked;
    w.baseHealthEnd = run->health;
    w.goldEnd = gold();
    waveOpen = false;
  };

  const float step = Time::fixedDeltaTime;
  int lastLevel = waves->level;
  int completed = 0;
  bool baseRaised = false;
  int frozenFrames = 0;
  for (;;) {
    const Counters before = now();
    if (PlayerTurn(*player)) result.revived = true;
    if (run->gameOver || run->won) break;
    const bool wasCombat = waves->combat;
    if (waves->level != lastLevel) {
      closeWave();
      lastLevel = waves->level;
      WaveSummary w;
      w.wave = waves->level;
      w.budget = waves->level * waves->level;
      result.waves.push_back(w);
      waveStart = before;
      waveOpen = true;
      if (options.onWaveStart) options.onWaveStart(waves->level);
    }
    runtime.Frame(step);
    // After the first frame, whose Start set the base's health from the profile.
    if (options.unbreakableBase && !baseRaised) {
      run->IncreaseTowerHealth(kUnbreakableBasePoints);
      baseRaised = true;
    }
    // A wave with no spot left to grow starts the next one itself, in the same frame.
    const bool ended = !waves->combat || waves->level != lastLevel;
    if (wasCombat && ended && !run->gameOver) {
      ++completed;
      closeWave();
      if (run->won) break;
      if (options.waves > 0 && completed >= options.waves) break;
    }
    if (run->gameOver || Time::time > kSimSecondsLimit) break;
    // Game time stands still at speed 0, so the time limit above would never come.
    frozenFrames = Time::timeScale == 0.0f ? frozenFrames + 1 : 0;
    if (frozenFrames >= kFrozenFramesLimit) {
      Log::Error("Headless run stopped: the game stayed at speed 0 for " + std::to_string(frozenFrames) + " frames");
      break;
    }
  }
  closeWave();

  result.ok = true;
  if (run->won) {
    result.outcome = "victory";
    result.wavesCompleted = waves->lastLevel;
  } else if (run->gameOver) {
    result.outcome = "defeat";
    result.wavesCompleted = waves->level - 1;
  } else {
    result.outcome = "stopped";
    result.wavesCompleted = completed;
  }
  result.baseHealth = run->health;
  result.maxBaseHealth = run->maxHealth;
  result.gold = gold();
  result.mana = ResourceManager::instance ? ResourceManager::instance->mana : 0;
  result.enemiesSpawned = waves->enemiesSpawned;
  result.enemiesKilled = kills();
  result.enemiesLeaked = run->baseHits;
  result.xpEarned = Prefs::GetInt("XP", 0) - xpBefore;
  if (const BuildingManager* b = BuildingManager::instance.Get()) {
    result.towersBuilt = b->towersBuilt;
    result.buildingsBuilt = b->buildingsBuilt;
    result.goldSpent = b->goldSpent;
    result.kindsBuilt = b->kindsBuilt;
  }
  result.stateHash = HashState(run, waves, ResourceManager::instance.Get(), tiles);
  result.simSeconds = Time::time;
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return result;
}

}  // namespace tw

// The wave director: spawn points, wave start and end, the spawn task and the level table.
#include "game/enemies/SpawnManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Label.h"
#include "game/cards/CardManager.h"
#include "game/economy/House.h"
#include "game/economy/IncomeGenerator.h"
#include "game/economy/Mine.h"
#include "game/economy/University.h"
#include "game/enemies/Enemy.h"
#include "game/map/Waypoint.h"
#include "game/presentation/AchievementManager.h"
#include "game/presentation/MusicManager.h"
#include "game/run/GameManager.h"

namespace tw {

namespace {
// A wave lasts at least this long, so that a field cleared at once does not end it.
constexpr float kMinimumWaveSeconds = 2.0f;
// The search starts at depth 1, so a chain of 100 waypoints passes and the 101st level is refused.
// This stops the recursion if the path graph ever contains a cycle.
constexpr int kSpawnPointDepthLimit = 100;
}  // namespace

void SpawnManager::Reflect(FieldVisitor& v) {
  Field(v, "initialSpawns", initialSpawns);
  Field(v, "lastLevel", lastLevel);
  Field(v, "cardDrawFrequency", cardDrawFrequency);
  Field(v, "levelText", levelText);
  Field(v, "scoreText", scoreText);
  Field(v, "level1Enemy", level1Enemy, kFieldRequired);
  Field(v, "level3Enemy", level3Enemy, kFieldRequired);
  Field(v, "level5Enemy", level5Enemy, kFieldRequired);
  Field(v, "level7Enemy", level7Enemy, kFieldRequired);
  Field(v, "level9Enemy", level9Enemy, kFieldRequired);
  Field(v, "level12Enemy", level12Enemy, kFieldRequired);
  Field(v, "level16Enemy", level16Enemy, kFieldRequired);
  Field(v, "level18Enemy", level18Enemy, kFieldRequired);
  Field(v, "level20Enemy", level20Enemy, kFieldRequired);
  Field(v, "level21Enemy", level21Enemy, kFieldRequired);
  Field(v, "level23Enemy", level23Enemy, kFieldRequired);
  Field(v, "level26Enemy", level26Enemy, kFieldRequired);
  Field(v, "level28Enemy", level28Enemy, kFieldRequired);
  Field(v, "level30Enemy", level30Enemy, kFieldRequired);
  Field(v, "level32Enemy", level32Enemy, kFieldRequired);
  Field(v, "level36Enemy", level36Enemy, kFieldRequired);
  Field(v, "level38Enemy", level38Enemy, kFieldRequired);
  Field(v, "level40Enemy", level40Enemy, kFieldRequired);
  Field(v, "level15Boss", level15Boss, kFieldRequired);
  Field(v, "level25Boss", level25Boss, kFieldRequired);
  Field(v, "level35Boss", level35Boss, kFieldRequired);
  Field(v, "level45Boss", level45Boss, kFieldRequired);
}

void SpawnManager::Awake() { instance = this; }

void SpawnManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SpawnManager::Start() {
  // Empty entries are dropped here, and UpdateSpawnPoints later swaps these points for the far
  // ends of the path as it grows.
  for (const Ref<Waypoint>& w : initialSpawns)
    if (w) spawnPoints.Add(w);
  ShowLevel();
  ShowScore(0);
  // Replaces the authored value. With both preferences at 1 this gives 3 - 1 - 1 = 1, a draw after
  // every wave; EndWave treats 0 as no draws.
  cardDrawFrequency = 3 - Prefs::GetInt("CardFreq1", 0) - Prefs::GetInt("CardFreq2", 0);
  // Each point is worth 34 on a roll from 1 to 100, so one point repairs about a third of the time
  // and three give 102, which no roll exceeds.
  baseRepairChance = static_cast<float>(
      34 * (Prefs::GetInt("TowerRepair1", 0) + Prefs::GetInt("TowerRepair2", 0) + Prefs::GetInt("TowerRepair3", 0)));
}

void SpawnManager::Update() {
  GameManager* run = GameManager::instance.Get();
  const bool lost = run && run->gameOver;
  // The clock keeps running between waves too; StartNextWave sets it back to zero.
  if (combat && currentEnemies.Empty() && !lost && levelTime > kMinimumWaveSeconds) EndWave();
  else levelTime += Time::deltaTime;
}

void SpawnManager::StartNextWave() {
  levelTime = 0;
  // Must come before the boss and the regular spawns, since both read spawnPoints and would
  // otherwise use points that the path has already grown past.
  UpdateSpawnPoints();

  GameManager* run = GameManager::instance.Get();
  const float r = Random::Range(1.0f, 100.0f);
  // 1 while the base is below its maximum, 0 at full health.
  const int damaged = run && run->maxHealth > 0 ? 1 - run->health / run->maxHealth : 0;
  // At full health the product is 0 and the roll is at least 1, so no repair happens.
  if (run && r <= baseRepairChance * static_cast<float>(damaged)) run->RepairTower(10);

  // Raised before anything below reads it: the boss check, the music and the budget all use the
  // new wave's number.
  ++level;
  ShowLevel();
  if (level == 15 || level == 25 || level == 35 || level == 45) SpawnBoss(level);

  if (MusicManager* music = MusicManager::instance.Get()) {
    // The song changes come one wave after the bosses of 15, 25 and 35, whose ends fade the old
    // song out in EndWave.
    if (level == 16) music->PlaySong(1, true);
    else if (level == 26) music->PlaySong(2, true);
    else if (level == 36) music->PlaySong(3, true);
    else if (level > 1) music->SetIntensity(true);
  }

  // Level 4 has a budget of 16, level 10 one of 100. A boss is placed outside this budget.
  Spawn(level * level);
  combat = true;
  ShowSpawnUIs(false);

  for (const Ref<House>& h : houses.Snapshot())
    if (h) h->CheckTowers();
  for (const Ref<IncomeGenerator>& g : incomeGenerators.Snapshot())
    if (g) g->GenerateIncome();
  for (const Ref<University>& u : universities.Snapshot())
    if (u) u->Research();
  for (const Ref<Mine>& m : mines.Snapshot())
    if (m) m->Repair();
}

void SpawnManager::Spawn(int budget) { StartTask(SpawnTask(budget)); }

Task SpawnManager::SpawnTask(int budget) {
  // Counts passes over the points, not enemies. Each spawn costs at least 1, so level² passes are
  // enough while points exist; with none at level 3 the loop stops after 109 passes.
  int safety = level * level + 100;
  int remaining = budget;
  // With no spawn point a pass spawns nothing and takes no time; the guard ends it.
  const float interval = spawnPoints.Empty() ? 0.0f : 0.5f / static_cast<float>(spawnPoints.Count());
  while (remaining > 0) {
    // The pass walks the points as they stood when it began; a point gone since is skipped.
    for (const Ref<Waypoint>& point : spawnPoints.Snapshot()) {
      if (remaining <= 0) break;
      // Tested at each step because the task sleeps between spawns and a waypoint can vanish
      // meanwhile.
      if (!point) continue;
      // The last purchase may overdraw: with 1 left, an enemy costing 10 leaves -9, which ends the
      // loop just as 0 does.
      remaining -= SpawnSelection(point.Get());
      co_await WaitSeconds(interval);
    }
    if (--safety <= 0) {
      Log::Error("Spawn loop might be looping infinitely");
      co_return;
    }
  }
}

// Picks one enemy for the point and returns its cost. The cost is returned even when SpawnEnemy
// fails, so the budget in SpawnTask still shrinks.
int SpawnManager::SpawnSelection(Waypoint* point) {
  struct Row {
    int minLevel;
    float threshold;
    Ref<GameObject> SpawnManager::*enemy;
    int cost;
  };
  // Ordered from the highest level down, and the order matters: each row gets its own roll and the
  // first hit wins, so a threshold is the chance given that the rows above missed. At level 5 the
  // first eligible row hits about 19% of the time, the level 3 row takes a third of the rest,
  // about 27%, and level1Enemy gets the remaining 54%.
  static constexpr Row kTable[] = {
      {40, 10, &SpawnManager::level40Enemy, 10}, {38, 10, &SpawnManager::level38Enemy, 10},
      {36, 12, &SpawnManager::level36Enemy, 9},  {32, 10, &SpawnManager::level32Enemy, 10},
      {30, 10, &SpawnManager::level30Enemy, 10}, {28, 11, &SpawnManager::level28Enemy, 10},
      {26, 12, &SpawnManager::level26Enemy, 7},  {23, 9, &SpawnManager::level23Enemy, 12},
      {21, 10, &SpawnManager::level21Enemy, 10}, {20, 10, &SpawnManager::level20Enemy, 10},
      {18, 12, &SpawnManager::level18Enemy, 9},  {16, 13, &SpawnManager::level16Enemy, 8},
      {12, 9, &SpawnManager::level12Enemy, 12},  {9, 12, &SpawnManager::level9Enemy, 9},
      {7, 14, &SpawnManager::level7Enemy, 7},    {5, 20, &SpawnManager::level5Enemy, 5},
      {3, 34, &SpawnManager::level3Enemy, 3},
  };
  for (const Row& row : kTable) {
    if (level < row.minLevel) continue;
    if (Random::Range(1.0f, 100.0f) < row.threshold) {
      SpawnEnemy((this->*row.enemy).Get(), point);
      return row.cost;
    }
  }
  SpawnEnemy(level1Enemy.Get(), point);
  return 1;
}

void SpawnManager::SpawnBoss(int lvl) {
  Waypoint* best = nullptr;
  // Below zero, so that a point at distance 0 can still be chosen. On a tie the earlier point
  // stays.
  float bestDistance = -1.0f;
  for (const Ref<Waypoint>& p : spawnPoints.Snapshot()) {
    if (p && p->distanceFromEnd > bestDistance) {
      best = p.Get();
      bestDistance = p->distanceFromEnd;
    }
  }
  GameObject* boss = nullptr;
  if (lvl == 15) boss = level15Boss.Get();
  else if (lvl == 25) boss = level25Boss.Get();
  else if (lvl == 35) boss = level35Boss.Get();
  else if (lvl == 45) boss = level45Boss.Get();
  if (!boss || !best) return;
  // A boss also counts in enemiesSpawned, which SpawnEnemy raises.
  if (SpawnEnemy(boss, best)) ++bossesSpawned;
}

// Places a copy of the template at the point and returns its Enemy, or null after logging an
// error. Callers need not check their arguments first.
Enemy* SpawnManager::SpawnEnemy(GameObject* enemyTemplate, Waypoint* point) {
  if (!enemyTemplate || !point) {
    Log::Error("SpawnEnemy without a template or a spawn point");
    return nullptr;
  }
  GameObject* copy = Instantiate(enemyTemplate, point->transform()->position(), glm::quat(1, 0, 0, 0));
  Enemy* enemy = copy ? copy->GetComponent<Enemy>() : nullptr;
  if (!enemy) {
    Log::Error("SpawnEnemy: " + enemyTemplate->name + " has no Enemy");
    // A copy without an Enemy never enters currentEnemies, so nothing here would track it if it
    // stayed in the scene.
    if (copy) Destroy(copy);
    return nullptr;
  }
  enemy->SetStats();
  enemy->SetFirstSpawnPoint(point);
  // From here on the enemy holds the wave open, since Update waits for this set to be empty.
  currentEnemies.Add(enemy);
  ++enemiesSpawned;
  return enemy;
}

// Moves spawning outwards after the path has grown. Changes are gathered first and applied after
// the walk; the two lists cannot overlap, as removed points have predecessors and added ones have
// none.
void SpawnManager::UpdateSpawnPoints() {
  std::vector<Ref<Waypoint>> removals;
  std::vector<Waypoint*> additions;
  for (const Ref<Waypoint>& p : spawnPoints.Snapshot()) {
    if (!p || !CheckSpawnPoint(p.Get())) continue;
    removals.push_back(p);
    for (Waypoint* w : GetNewSpawnPoints(p.Get(), 1)) additions.push_back(w);
  }
  for (const Ref<Waypoint>& p : removals) spawnPoints.Remove(p);
  for (Waypoint* w : additions) spawnPoints.Add(w);
}

// True means that the point must be replaced: another waypoint now leads into it, so it is no
// longer an open end.
bool SpawnManager::CheckSpawnPoint(Waypoint* p) const { return !p->previous.empty(); }

// Walks backwards from start, depth first, and collects the waypoints that nothing leads into. If
// start forks into an open end A and a waypoint whose sole predecessor is the open end B, the
// result is A and B.
std::vector<Waypoint*> SpawnManager::GetNewSpawnPoints(Waypoint* start, int depth) {
  if (depth > kSpawnPointDepthLimit) {
    Log::Error("Possible infinite loop while finding new spawn points (count over 100)");
    return {};
  }
  if (start->previous.empty()) return {start};
  std::vector<Waypoint*> out;
  for (const Ref<Waypoint>& w : start->GetPreviousWaypoints()) {
    if (!w) continue;
    std::vector<Waypoint*> more = GetNewSpawnPoints(w.Get(), depth + 1);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

void SpawnManager::EndWave() {
  // Cleared first so that Update does not end the same wave twice; the StartNextWave call at the
  // bottom may set it again.
  combat = false;
  if (AchievementManager* a = AchievementManager::instance.Get()) a->BeatLevel(level);
  GameManager* run = GameManager::instance.Get();
  const int mode = run ? run->gameMode : 1;
  // XP adds up in the preferences across runs: level 10 in mode 2 adds 20. The score below is
  // instead worked out afresh from the level and replaces the old one.
  Prefs::SetInt("XP", Prefs::GetInt("XP", 0) + level * mode);
  ShowScore(mode * GameManager::NaturalSum(level));
  if (level >= lastLevel) {
    if (run) run->Victory();
    // After the last level no spawn UIs, cards or further wave follow.
    return;
  }
  ShowSpawnUIs(true);
  // The zero test guards the modulo. A frequency of 3 draws after waves 3, 6, 9 and so on.
  if (cardDrawFrequency != 0 && level % cardDrawFrequency == 0) {
    ShowSpawnUIs(false);
    if (CardManager* cards = CardManager::instance.Get()) cards->DrawCards();
    else ShowSpawnUIs(true);
  }
  if (MusicManager* music = MusicManager::instance.Get()) {
    if (level == 15 || level == 25 || level == 35) music->StartTask(music->FadeOutCo(6.0f));
    else music->SetIntensity(false);
  }
  // A copy, because the loop takes entries out of the set while walking them.
  const std::vector<Ref<GameObject>> doomed = destroyOnNewLevel.Snapshot();
  for (const Ref<GameObject>& g : doomed) {
    destroyOnNewLevel.Remove(g);
    if (g) Destroy(g.Get());
  }
  // With no tile spawn UI left there is nowhere to extend the path and so no placement to start
  // the next wave; it starts from here. This stays last so that the finished wave is fully wound
  // up first.
  if (tileSpawnUis.Empty()) {
    Log::Info("I GUESS ILL JUST DIE THEN");
    if (AchievementManager* a = AchievementManager::instance.Get()) a->UnlockAchievement("NoMorePaths");
    StartNextWave();
  }
}

void SpawnManager::ShowLevel() {
  levelString = "关卡: " + std::to_string(level);
  if (levelText) levelText->text = levelString;
}

void SpawnManager::ShowScore(int score) {
  scoreString = "分数: " + std::to_string(score);
  if (scoreText) scoreText->text = scoreString;
}

// Hiding leaves the entries in tileSpawnUis, so EndWave's empty test asks whether any are
// registered, not whether any are visible.
void SpawnManager::ShowSpawnUIs(bool state) {
  for (const Ref<GameObject>& g : tileSpawnUis.Snapshot())
    if (g) g->SetActive(state);
}

}  // namespace tw

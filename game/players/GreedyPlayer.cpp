// The greedy player's choices.
#include "game/players/GreedyPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "game/economy/BuildButtonUI.h"
#include "game/economy/BuildingManager.h"
#include "game/economy/ManaBank.h"
#include "game/economy/ResourceManager.h"
#include "game/economy/TreasureChest.h"
#include "game/economy/University.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/TileSpawnLocation.h"
#include "game/players/PlayerHands.h"
#include "game/presentation/TreasureUI.h"
#include "game/presentation/UniversityUI.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerFlyweight.h"

namespace tw {

namespace {

// Enough for a full spend of a late wave's gold; a bound, not a target.
constexpr int kMaxActionsPerWave = 150;

int Price(const BuildButtonUI* e) { return e->towerFlyweight ? e->towerFlyweight->currentPrice : 0; }

}  // namespace

int GreedyPlayer::Gold() const { return ResourceManager::instance ? ResourceManager::instance->gold : 0; }

void GreedyPlayer::BetweenWaves(const std::vector<TileSpawnLocation*>& spots) {
  SpawnManager* waves = SpawnManager::instance.Get();
  const int wave = waves ? waves->level : 0;
  if (wave != plannedWave_) {
    plannedWave_ = wave;
    actions_ = 0;
    badCells_.clear();
  }
  if (pending_ != Pending::None) {
    FinishOpenPanel();
    return;
  }
  if (actions_ < kMaxActionsPerWave && Act()) {
    ++actions_;
    return;
  }
  PickSpot(spots);
}

bool GreedyPlayer::Act() {
  survey_.Refresh();
  return OpenTreasure() || BuildEconomy() || BuildOrLevel() || FundResearch();
}

void GreedyPlayer::PickSpot(const std::vector<TileSpawnLocation*>& spots) {
  // The spot farthest from the base grows the path the most.
  TileSpawnLocation* best = nullptr;
  int bestDistance = -1;
  for (TileSpawnLocation* s : spots) {
    if (!s) continue;
    const int d = std::abs(s->posX - 50) + std::abs(s->posY - 50);
    if (d > bestDistance) best = s, bestDistance = d;
  }
  if (best) best->SpawnTile();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Panels: treasure and research

bool GreedyPlayer::OpenTreasure() {
  for (TreasureChest* chest : FindObjectsOfType<TreasureChest>()) {
    PlayerHands::Tap(chest->gameObject());
    pending_ = Pending::Treasure;
    return true;
  }
  return false;
}

bool GreedyPlayer::FinishOpenPanel() {
  const Pending what = pending_;
  pending_ = Pending::None;
  if (what == Pending::Treasure) {
    for (TreasureUI* ui : FindObjectsOfType<TreasureUI>())
      return PlayerHands::PressPanelButton(ui->gameObject(), "OpenButton");
    return false;
  }
  for (UniversityUI* ui : FindObjectsOfType<UniversityUI>()) {
    const University* u = ui->myUniversity.Get();
    const Mix mix = ComingMix();
    // Fund the line of the defence the coming enemies lean on most.
    const char* line = mix.shield >= mix.armor && mix.shield >= mix.health ? "shieldFund"
                       : mix.armor >= mix.health                           ? "armorFund"
                                                                           : "healthFund";
    // A few steps a wave; each press that the university cannot take ends it.
    for (int i = 0; i < 5 && u && u->FundingCost() <= Gold() / 4; ++i) {
      const int before = u->FundingCost();
      if (!PlayerHands::PressPanelButton(ui->gameObject(), line) || u->FundingCost() == before) break;
    }
    PlayerHands::PressPanelButton(ui->gameObject(), "CloseButton");
    return true;
  }
  return false;
}

bool GreedyPlayer::FundResearch() {
  for (University* u : FindObjectsOfType<University>()) {
    if (!u->active || u->FundingCost() > Gold() / 4) continue;
    PlayerHands::Tap(u->gameObject());
    pending_ = Pending::University;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Building

bool GreedyPlayer::Free(const MapSurvey::Cell& c) const {
  if (survey_.Occupied(c.x, c.z)) return false;
  for (const MapSurvey::Cell& b : badCells_)
    if (b.x == c.x && b.z == c.z) return false;
  return true;
}

BuildButtonUI* GreedyPlayer::Entry(const std::string& templateName) const {
  for (BuildButtonUI* e : PlayerHands::VisibleEntries())
    if (e->tower->name == templateName) return e;
  return nullptr;
}

bool GreedyPlayer::BuildEconomy() {
  struct Want {
    MapSurvey::FeatureKind kind;
    const char* building;
  };
  // A mine raises the base; the others pay for themselves only over many waves.
  const Want wants[] = {{MapSurvey::FeatureKind::IronVein, "Mine"},
                        {MapSurvey::FeatureKind::Shrine, "University"},
                        {MapSurvey::FeatureKind::Grave, "HauntedHouse"},
                        {MapSurvey::FeatureKind::ManaCrystal, "ManaSiphon"}};
  const SpawnManager* waves = SpawnManager::instance.Get();
  const int wave = waves ? waves->level : 0;
  for (const Want& w : wants) {
    // Defence first: economy only from the second wave and with a reserve left.
    if (wave < 2) return false;
    for (const MapSurvey::Feature& f : survey_.features()) {
      if (f.kind != w.kind) continue;
      BuildButtonUI* entry = Entry(w.building);
      const int reserve = w.kind == MapSurvey::FeatureKind::IronVein ? 1 : 2;
      if (!entry || Price(entry) * reserve > Gold()) break;
      const int dx[] = {1, -1, 0, 0}, dz[] = {0, 0, 1, -1};
      // Already worked: one of its neighbours holds the building.
      bool worked = false;
      for (int i = 0; i < 4; ++i) worked = worked || survey_.BuiltAt(f.cell.x + dx[i], f.cell.z + dz[i]) == w.building;
      if (worked) continue;
      for (int i = 0; i < 4; ++i) {
        const MapSurvey::Cell* c = survey_.GrassAt(f.cell.x + dx[i], f.cell.z + dz[i]);
        if (!c || std::fabs(c->height - f.cell.height) > 0.001f || !Free(*c)) continue;
        const MapSurvey::Cell cell = *c;
        badCells_.push_back(cell);
        if (PlayerHands::BuildAt(entry, cell.Top())) return true;
      }
    }
  }
  return false;
}

GreedyPlayer::Mix GreedyPlayer::ComingMix() const {
  Mix mix;
  const SpawnManager* s = SpawnManager::instance.Get();
  if (!s) return mix;
  const int coming = s->level + 1;
  // The wave director's table, top row first: first wave, chance in percent, template.
  struct Row {
    int first;
    float percent;
    const Ref<GameObject>* enemy;
  };
  const Row rows[] = {{40, 10, &s->level40Enemy}, {38, 10, &s->level38Enemy}, {36, 12, &s->level36Enemy},
                      {32, 10, &s->level32Enemy}, {30, 10, &s->level30Enemy}, {28, 11, &s->level28Enemy},
                      {26, 12, &s->level26Enemy}, {23, 9, &s->level23Enemy},  {21, 10, &s->level21Enemy},
                      {20, 10, &s->level20Enemy}, {18, 12, &s->level18Enemy}, {16, 13, &s->level16Enemy},
                      {12, 9, &s->level12Enemy},  {9, 12, &s->level9Enemy},   {7, 14, &s->level7Enemy},
                      {5, 20, &s->level5Enemy},   {3, 34, &s->level3Enemy},   {1, 100, &s->level1Enemy}};
  float left = 1, h = 0, a = 0, sh = 0, seen = 0;
  for (const Row& row : rows) {
    if (row.first > coming) continue;
    const float p = left * std::min((row.percent - 1.0f) / 99.0f, 1.0f);
    left -= p;
    const GameObject* g = row.enemy->Get();
    const Enemy* e = g ? g->GetComponent<Enemy>() : nullptr;
    if (!e) continue;
    h += p * static_cast<float>(e->baseHealth);
    a += p * static_cast<float>(e->baseArmor);
    sh += p * static_cast<float>(e->baseShield);
    seen += p;
  }
  if (seen > 0) mix = {h / seen, a / seen, sh / seen};
  return mix;
}

float GreedyPlayer::KillRate(const Tower& t, int damage, int health, int armor, int shield, const Mix& mix) {
  const float d = static_cast<float>(damage);
  // Shots it takes for one layer; a layer the tower cannot hurt stops it.
  const auto shots = [d](float amount, int multiplier) {
    if (amount <= 0) return 0.0f;
    return multiplier > 0 && d > 0 ? amount / (d * static_cast<float>(multiplier)) : 1e6f;
  };
  const float perKill = std::max(1.0f, shots(mix.shield, shield) + shots(mix.armor, armor) + shots(mix.health, health));
  // Shots a second, but no kind fires usefully faster than a few times a second (the radar's
  // plane strafes, the flame thrower's rate is its tick).
  const float rate = std::min(std::max(t.rpm, 1.0f) / 60.0f, 2.0f);
  return rate / perKill;
}

float GreedyPlayer::ManaBurn(const Tower& t, float consumption, int damage) {
  if (!t.consumesMana) return 0;
  const float perShot = static_cast<float>(static_cast<int>(consumption * static_cast<float>(damage)));
  return perShot * std::max(t.rpm, 1.0f) / 60.0f;
}

float GreedyPlayer::ManaToSpare(float* burnt) const {
  float burn = 0;
  for (const Tower* t : FindObjectsOfType<Tower>())
    if (!t->gameObject()->destroyed()) burn += ManaBurn(*t, t->finalManaConsumption, t->damage);
  if (burnt) *burnt = burn;
  // The mana label's flat rate: what banks, siphons and the upgrades gather a second.
  const ResourceManager* r = ResourceManager::instance.Get();
  return (r ? static_cast<float>(r->manaGatherRate) : 0.0f) - burn;
}

namespace {

// The tower's bonus from standing high, as its figures take it.
int HeightBonus(float height) { return static_cast<int>(std::nearbyint(3.0f * height - 1.0f)); }

}  // namespace

int GreedyPlayer::Coverage(const Tower& t, const MapSurvey::Cell& c) const {
  return survey_.PathCellsWithin(c, t.baseRange + 0.5f * static_cast<float>(HeightBonus(c.height)));
}

bool GreedyPlayer::BuildOrLevel() {
  const Mix mix = ComingMix();
  const int gold = Gold();
  float bestScore = 0;

  // Mana towers fall silent without mana: one that the map cannot feed comes with the
  // mana banks it needs, priced in, and the banks are built first.
  float burnt = 0;
  const float spare = ManaToSpare(&burnt);
  BuildButtonUI* bank = Entry("ManaBank");
  const ManaBank* bankKind = bank ? bank->tower->GetComponent<ManaBank>() : nullptr;
  const float bankGather = bankKind ? static_cast<float>(std::max(bankKind->gatherRatePerSec, 0)) : 0.0f;

  // A new tower: its damage where it would stand, per gold of its price.
  BuildButtonUI* bestEntry = nullptr;
  const MapSurvey::Cell* bestCell = nullptr;
  bool bestNeedsBank = false;
  for (BuildButtonUI* e : PlayerHands::VisibleEntries()) {
    const Tower* t = e->tower->GetComponent<Tower>();
    int price = Price(e);
    if (!t || price <= 0) continue;
    const float need = ManaBurn(*t, t->manaConsumptionRate, t->baseDamage);
    int banks = 0;
    if (need > std::max(spare, 0.0f)) {
      if (bankGather <= 0) continue;
      banks = static_cast<int>(std::ceil((need - std::max(spare, 0.0f)) / bankGather));
      price += banks * Price(bank);
    }
    if (price > gold) continue;
    for (const MapSurvey::Cell& c : survey_.grass()) {
      if (!Free(c)) continue;
      const int covered = Coverage(*t, c);
      if (covered == 0) continue;
      const int damage = t->baseDamage + HeightBonus(c.height);
      float score = KillRate(*t, damage, t->baseHealthDamage, t->baseArmorDamage, t->baseShieldDamage, mix) *
                    static_cast<float>(covered) / static_cast<float>(price);
      // Houses beside pay for the tower.
      for (const MapSurvey::Feature& f : survey_.features())
        if (f.kind == MapSurvey::FeatureKind::House && std::abs(f.cell.x - c.x) + std::abs(f.cell.z - c.z) == 1 &&
            std::fabs(f.cell.height - c.height) < 0.001f)
          score *= 1.25f;
      if (score > bestScore) bestScore = score, bestEntry = e, bestCell = &c, bestNeedsBank = banks > 0;
    }
  }

  // A level on a standing tower: what one more point of damage and of one layer adds, per
  // gold of the missing experience (the tower panel's three buttons).
  Tower* bestTower = nullptr;
  int bestPool = 0;
  for (Tower* t : FindObjectsOfType<Tower>()) {
    if (t->level < 1 || t->gameObject()->destroyed()) continue;
    const glm::vec3 p = t->transform()->position();
    const MapSurvey::Cell at{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z)), p.y};
    const float covered = static_cast<float>(std::max(survey_.PathCellsWithin(at, t->range), 1));
    // A mana tower fires as often as the mana lets it.
    const float fed = t->consumesMana && burnt > 0 ? std::clamp((spare + burnt) / burnt, 0.0f, 1.0f) : 1.0f;
    const float now = fed * KillRate(*t, t->damage, t->healthDamage, t->armorDamage, t->shieldDamage, mix);
    const float pools[] = {t->healthXP, t->armorXP, t->shieldXP};
    for (int pool = 0; pool < 3; ++pool) {
      const int cost =
          std::max(t->upgradeCostMultiplier, 1) * std::max(10 * t->level - static_cast<int>(pools[pool]), 0);
      if (cost > gold) continue;
      const float next = fed * KillRate(*t, t->damage + 1, t->healthDamage + (pool == 0), t->armorDamage + (pool == 1),
                                        t->shieldDamage + (pool == 2), mix);
      const float score = (next - now) * covered / static_cast<float>(std::max(cost, 1));
      if (score > bestScore) bestScore = score, bestTower = t, bestPool = pool, bestEntry = nullptr;
    }
  }

  if (bestTower) {
    // What the tower panel's three level buttons call.
    if (bestPool == 0)
      bestTower->BuyHealthLevel();
    else if (bestPool == 1)
      bestTower->BuyArmorLevel();
    else
      bestTower->BuyShieldLevel();
    return true;
  }
  if (!bestEntry) return false;
  if (bestNeedsBank) {
    // The bank where it takes the least from the towers: the free cell that sees least path.
    const MapSurvey::Cell* quiet = nullptr;
    int least = 0;
    for (const MapSurvey::Cell& c : survey_.grass()) {
      if (!Free(c)) continue;
      const int seen = survey_.PathCellsWithin(c, 3.0f);
      if (!quiet || seen < least) quiet = &c, least = seen;
    }
    if (!quiet) return false;
    const MapSurvey::Cell cell = *quiet;
    badCells_.push_back(cell);
    PlayerHands::BuildAt(bank, cell.Top());
    return true;
  }
  const MapSurvey::Cell cell = *bestCell;
  badCells_.push_back(cell);
  // A blocked cell costs a frame and is not tried again this wave.
  PlayerHands::BuildAt(bestEntry, cell.Top());
  return true;
}

}  // namespace tw

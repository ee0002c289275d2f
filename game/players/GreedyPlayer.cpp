// The greedy player's choices.
#include "game/players/GreedyPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "game/economy/BuildButtonUI.h"
#include "game/economy/BuildingManager.h"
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
    for (TreasureUI* ui : FindObjectsOfType<TreasureUI>()) return PlayerHands::PressPanelButton(ui->gameObject(), "OpenButton");
    return false;
  }
  for (UniversityUI* ui : FindObjectsOfType<UniversityUI>()) {
    const University* u = ui->myUniversity.Get();
    const Mix mix = ComingMix();
    // Fund the line of the defence the coming enemies lean on most.
    const char* line = mix.shield >= mix.armor && mix.shield >= mix.health ? "shieldFund"
                       : mix.armor >= mix.health                         ? "armorFund"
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
  const std::pair<int, const Ref<GameObject>*> kinds[] = {
      {1, &s->level1Enemy},   {3, &s->level3Enemy},   {5, &s->level5Enemy},   {7, &s->level7Enemy},
      {9, &s->level9Enemy},   {12, &s->level12Enemy}, {16, &s->level16Enemy}, {18, &s->level18Enemy},
      {20, &s->level20Enemy}, {21, &s->level21Enemy}, {23, &s->level23Enemy}, {26, &s->level26Enemy},
      {28, &s->level28Enemy}, {30, &s->level30Enemy}, {32, &s->level32Enemy}, {36, &s->level36Enemy},
      {38, &s->level38Enemy}, {40, &s->level40Enemy}};
  float h = 0, a = 0, sh = 0;
  int seen = 0;
  // The four newest kinds the coming wave can field.
  for (int i = static_cast<int>(std::size(kinds)) - 1; i >= 0 && seen < 4; --i) {
    if (kinds[i].first > coming) continue;
    const GameObject* g = kinds[i].second->Get();
    const Enemy* e = g ? g->GetComponent<Enemy>() : nullptr;
    if (!e) continue;
    h += static_cast<float>(e->baseHealth);
    a += static_cast<float>(e->baseArmor);
    sh += static_cast<float>(e->baseShield);
    ++seen;
  }
  const float total = h + a + sh;
  if (total > 0) mix = {h / total, a / total, sh / total, total / static_cast<float>(seen)};
  return mix;
}

float GreedyPlayer::DamageRate(const Tower& t, int damage, int health, int armor, int shield, const Mix& mix) {
  const float layers = mix.health * static_cast<float>(health) + mix.armor * static_cast<float>(armor) +
                       mix.shield * static_cast<float>(shield);
  const float shot = std::min(static_cast<float>(std::max(damage, 0)) * std::max(layers, 0.0f), mix.toughness);
  // Shots a second, but no kind fires usefully faster than a few times a second (the radar's
  // plane strafes, the flame thrower's rate is its tick).
  const float rate = std::min(std::max(t.rpm, 1.0f) / 60.0f, 2.0f);
  float value = shot * rate;
  const ResourceManager* r = ResourceManager::instance.Get();
  // Mana towers fall silent without mana to spare.
  if (t.consumesMana) value *= r && r->maxMana >= 150 ? 0.7f : 0.3f;
  return value;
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

  // A new tower: its damage where it would stand, per gold of its price.
  BuildButtonUI* bestEntry = nullptr;
  const MapSurvey::Cell* bestCell = nullptr;
  for (BuildButtonUI* e : PlayerHands::VisibleEntries()) {
    const Tower* t = e->tower->GetComponent<Tower>();
    const int price = Price(e);
    if (!t || price <= 0 || price > gold) continue;
    for (const MapSurvey::Cell& c : survey_.grass()) {
      if (!Free(c)) continue;
      const int covered = Coverage(*t, c);
      if (covered == 0) continue;
      const int damage = t->baseDamage + HeightBonus(c.height);
      float score = DamageRate(*t, damage, t->baseHealthDamage, t->baseArmorDamage, t->baseShieldDamage, mix) *
                    static_cast<float>(covered) / static_cast<float>(price);
      // Houses beside pay for the tower.
      for (const MapSurvey::Feature& f : survey_.features())
        if (f.kind == MapSurvey::FeatureKind::House && std::abs(f.cell.x - c.x) + std::abs(f.cell.z - c.z) == 1 &&
            std::fabs(f.cell.height - c.height) < 0.001f)
          score *= 1.25f;
      if (score > bestScore) bestScore = score, bestEntry = e, bestCell = &c;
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
    const float now = DamageRate(*t, t->damage, t->healthDamage, t->armorDamage, t->shieldDamage, mix);
    const float pools[] = {t->healthXP, t->armorXP, t->shieldXP};
    for (int pool = 0; pool < 3; ++pool) {
      const int cost = std::max(t->upgradeCostMultiplier, 1) * std::max(10 * t->level - static_cast<int>(pools[pool]), 0);
      if (cost > gold) continue;
      const float next = DamageRate(*t, t->damage + 1, t->healthDamage + (pool == 0), t->armorDamage + (pool == 1),
                                    t->shieldDamage + (pool == 2), mix);
      const float score = (next - now) * covered / static_cast<float>(std::max(cost, 1));
      if (score > bestScore) bestScore = score, bestTower = t, bestPool = pool, bestEntry = nullptr;
    }
  }

  if (bestTower) {
    if (bestPool == 0) bestTower->BuyHealthLevel();
    else if (bestPool == 1) bestTower->BuyArmorLevel();
    else bestTower->BuyShieldLevel();
    return true;
  }
  if (!bestEntry) return false;
  const MapSurvey::Cell cell = *bestCell;
  badCells_.push_back(cell);
  // A blocked cell costs a frame and is not tried again this wave.
  PlayerHands::BuildAt(bestEntry, cell.Top());
  return true;
}

}  // namespace tw

// Universities: the shrine, funding, the research rolls and their discoveries.
#include "game/economy/University.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/economy/NeighbourProbe.h"
#include "game/economy/ResourceManager.h"
#include "game/economy/Shrine.h"
#include "game/economy/UniBonusUI.h"
#include "game/enemies/SpawnManager.h"
#include "game/presentation/AchievementManager.h"
#include "game/presentation/ObjectPool.h"
#include "game/presentation/SimpleUI.h"
#include "game/presentation/UniversityUI.h"
#include "game/run/GameManager.h"
#include "game/towers/TowerManager.h"

namespace tw {

// Runs gold-funded research that strengthens the towers. Start joins SpawnManager's list and looks
// for a shrine, which sets active; that flag gates Research and picks the panel in SpawnUI. The
// Fund methods raise a line's percent, Research rolls against those percents, and a discovery goes
// on to TowerManager, the HUD, a floating text and the achievements. Demolish leaves the list but
// takes back no bonus.
void University::Reflect(FieldVisitor& v) {
  Field(v, "UIObject", UIObject);
  Field(v, "mainUIObject", mainUIObject);
  Field(v, "goldBackOnDemolish", goldBackOnDemolish);
  Field(v, "layermask", layermask);
}

void University::Start() {
  if (SpawnManager* s = SpawnManager::instance.Get()) s->universities.Add(this);
  DetectShrines();
}

void University::DetectShrines() {
  const float y = transform()->position().y;
  for (Collider* hit : NeighbourProbe::Cast(this, layermask)) {
    const Shrine* shrine = NeighbourProbe::FeatureOf<Shrine>(hit);
    // A shrine below the university counts; one above it does not.
    if (!shrine || shrine->transform()->position().y - y > NeighbourProbe::kSameHeight) continue;
    transform()->LookAt(shrine->transform()->position());
    active = true;
    return;
  }
}

void University::Research() {
  if (!active) return;
  const int bonus = GameManager::instance ? GameManager::instance->universityBonus : 0;
  struct Line {
    int percent;
    // A reference, so counting through this local table changes the university's own counter.
    int& gained;
    void (TowerManager::*addBonus)(TowerType, int);
    int h, a, s;
  };
  // Each row ties a line's chance and counter to the TowerManager call it feeds and to its place
  // in the HUD's health, armor and shield arguments.
  Line lines[] = {
      {healthPercent, healthGained, &TowerManager::AddBonusHealthDamage, 1, 0, 0},
      {armorPercent, armorGained, &TowerManager::AddBonusArmorDamage, 0, 1, 0},
      {shieldPercent, shieldGained, &TowerManager::AddBonusShieldDamage, 0, 0, 1},
  };
  for (Line& line : lines) {
    // With 12 percent funded and a bonus of 3, a roll of 15 or less is a discovery. Each line
    // rolls for itself, so one call can bring up to three.
    if (Random::Range(0.0f, 100.0f) > static_cast<float>(line.percent + bonus)) continue;
    ++line.gained;
    // The receivers are independent: without a TowerManager the discovery is still counted and
    // shown.
    if (TowerManager* tm = TowerManager::instance.Get()) (tm->*line.addBonus)(TowerType::Global, 1);
    if (UniBonusUI* hud = UniBonusUI::instance.Get()) hud->UniBonus(line.h, line.a, line.s);
    ObjectPool::ShowText(transform()->position(), "新发现!", "Grey", 1.0f, 2.0f);
    if (AchievementManager* am = AchievementManager::instance.Get()) am->NewDiscoveriesAchievement();
  }
}

// Every point already funded, in whichever line, adds 20 gold: the first step costs 20, and at 3,
// 2 and 0 percent the next costs 5 * 20 + 20 = 120.
int University::FundingCost() const { return (healthPercent + armorPercent + shieldPercent) * 20 + 20; }

void University::Fund(int& percent) {
  // Fixed before the percent goes up, because FundingCost reads that same field; asked afterwards
  // it would return 20 more than the price that was checked.
  const int cost = FundingCost();
  ResourceManager* r = ResourceManager::instance.Get();
  if (!r || !r->CheckMoney(cost)) return;
  ++percent;
  r->Spend(cost);
  if (AchievementManager* am = AchievementManager::instance.Get()) am->FundResearchAchievement(cost);
}

void University::FundHealthStudies() { Fund(healthPercent); }
void University::FundArmorStudies() { Fund(armorPercent); }
void University::FundShieldStudies() { Fund(shieldPercent); }

void University::Demolish() {
  if (SpawnManager* s = SpawnManager::instance.Get()) s->universities.Remove(this);
}

void University::SpawnUI() {
  const glm::vec3 p = transform()->position();
  const glm::quat none(1, 0, 0, 0);
  if (active) {
    if (!mainUIObject) return;
    GameObject* panel = Instantiate(mainUIObject.Get(), p, none);
    if (UniversityUI* ui = panel ? panel->GetComponent<UniversityUI>() : nullptr) ui->SetStats(this);
    return;
  }
  if (!UIObject) return;
  GameObject* panel = Instantiate(UIObject.Get(), p, none);
  if (SimpleUI* ui = panel ? panel->GetComponent<SimpleUI>() : nullptr) ui->SetDemolishable(gameObject(), goldBackOnDemolish);
}

}  // namespace tw

// Mines: the iron vein, the health bonus and the repair roll.
#include "game/economy/Mine.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/economy/IronVein.h"
#include "game/economy/NeighbourProbe.h"
#include "game/enemies/SpawnManager.h"
#include "game/presentation/SimpleUI.h"
#include "game/run/GameManager.h"

namespace tw {

// Ties a building beside an iron vein to the tower's health. Start puts the mine on SpawnManager's
// list and probes for iron; a vein sets gathering and grants the health bonus through GameManager.
// Repair acts on that flag, and Demolish undoes both the listing and the bonus.
void Mine::Reflect(FieldVisitor& v) {
  Field(v, "layermask", layermask);
  Field(v, "UIObject", UIObject);
  Field(v, "goldBackOnDemolish", goldBackOnDemolish);
}

void Mine::Start() {
  if (SpawnManager* s = SpawnManager::instance.Get()) s->mines.Add(this);
  DetectIron();
}

void Mine::DetectIron() {
  for (Collider* hit : NeighbourProbe::Cast(this, layermask)) {
    const IronVein* vein = NeighbourProbe::FeatureOf<IronVein>(hit);
    if (!vein || !NeighbourProbe::SameHeight(vein->transform()->position().y, transform()->position().y)) continue;
    transform()->LookAt(vein->transform()->position());
    gathering = true;
    SetBonus(1);
    // Leaving at the first vein keeps the bonus at one per mine, which is what Demolish subtracts.
    return;
  }
}

void Mine::Repair() {
  // A draw of 0.05 repairs, one of 0.4 does not. An idle mine stops at the first test and draws no
  // random number.
  if (gathering && Random::Range(0.0f, 1.0f) < kRepairChance)
    if (GameManager* g = GameManager::instance.Get()) g->RepairTower(10);
}

void Mine::SetBonus(int value) {
  if (GameManager* g = GameManager::instance.Get()) g->IncreaseTowerHealth(value);
}

void Mine::Demolish() {
  if (SpawnManager* s = SpawnManager::instance.Get()) s->mines.Remove(this);
  if (gathering) SetBonus(-1);
}

void Mine::SpawnUI() {
  if (!UIObject) return;
  GameObject* panel = Instantiate(UIObject.Get(), transform()->position(), glm::quat(1, 0, 0, 0));
  SimpleUI* ui = panel ? panel->GetComponent<SimpleUI>() : nullptr;
  if (!ui) return;
  ui->SetDemolishable(gameObject(), goldBackOnDemolish);
  if (gathering) ui->SetDiscriptionText("目前正在开采。 塔的最大生命值增加 1 点，并有 10% 的几率修复伤害。");
}

}  // namespace tw

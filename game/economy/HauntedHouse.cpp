// The haunted house: graves, mana drain and the death tax.
#include "game/economy/HauntedHouse.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/economy/Grave.h"
#include "game/economy/NeighbourProbe.h"
#include "game/economy/ResourceManager.h"
#include "game/enemies/SpawnManager.h"
#include "game/presentation/SimpleUI.h"
#include "game/run/GameManager.h"

namespace tw {

namespace {
// Without a game manager the factor is 1, which leaves the tax unscaled.
int Efficiency() { return GameManager::instance ? GameManager::instance->hauntedHouseEfficiency : 1; }
}  // namespace

void HauntedHouse::Reflect(FieldVisitor& v) {
  IncomeGenerator::Reflect(v);
  Field(v, "graveLayerMask", graveLayerMask);
  Field(v, "UIObject", UIObject);
  Field(v, "goldBackOnDemolish", goldBackOnDemolish);
}

// The base start joins the wave payments; the graves are then counted once. CheckGrave only adds,
// so another probe would count the same graves again.
void HauntedHouse::Start() {
  IncomeGenerator::Start();
  DetectGraves();
}

void HauntedHouse::DetectGraves() {
  for (Collider* hit : NeighbourProbe::Cast(this, graveLayerMask))
    if (hit) CheckGrave(hit);
}

// Only a grave at the house's own height counts, and the first one found switches gathering on.
void HauntedHouse::CheckGrave(Collider* hit) {
  const Grave* grave = NeighbourProbe::FeatureOf<Grave>(hit);
  if (!grave || !NeighbourProbe::SameHeight(grave->transform()->position().y, transform()->position().y)) return;
  isGathering = true;
  ++graveCount;
}

int HauntedHouse::Tax() const {
  // With efficiency 2, 9 mana and 2 graves the product is 36 and the tax 6; a product of 20 gives
  // 4, as the root is cut to a whole number. No mana used still gives 1.
  const int product = Efficiency() * manaUsed * graveCount;
  const int t = static_cast<int>(std::sqrt(static_cast<float>(product)));
  return std::max(t, 1);
}

void HauntedHouse::Update() {
  if (SimpleUI* ui = myUI.Get()) {
    if (!isGathering) return;
    ui->SetDiscriptionText("使用的法力: " + std::to_string(manaUsed) + "\n附近的坟墓: x" + std::to_string(graveCount) +
                           "\n税收效率: x" + std::to_string(Efficiency()) + "\n应缴死亡税: " +
                           std::to_string(Tax()) + "金币" + "\n征收的净税款: " + std::to_string(netGold) + "金币.");
  }
  // The timer runs only in combat, and what is left of it carries over to the next wave.
  if (!isGathering || !SpawnManager::instance || !SpawnManager::instance->combat) return;
  if (timer <= 0) {
    ResourceManager* r = ResourceManager::instance.Get();
    // An empty pool: try again next frame, without losing the turn.
    if (!r || r->mana <= 0) return;
    r->SpendMana(1);
    ++manaUsed;
    timer = 1;
  } else {
    timer -= Time::deltaTime;
  }
}

// The tax must be read before manaUsed is cleared. It is lent to incomePerRound so that the base
// can pay and record it, then that field goes back to 1.
void HauntedHouse::GenerateIncome() {
  incomePerRound = Tax();
  IncomeGenerator::GenerateIncome();
  manaUsed = 0;
  incomePerRound = 1;
}

// Only the demolish data is set here; Update writes the text while myUI refers to a living panel.
void HauntedHouse::SpawnUI() {
  if (!UIObject) return;
  GameObject* panel = Instantiate(UIObject.Get(), transform()->position(), glm::quat(1, 0, 0, 0));
  SimpleUI* ui = panel ? panel->GetComponent<SimpleUI>() : nullptr;
  if (!ui) return;
  ui->SetDemolishable(gameObject(), goldBackOnDemolish);
  myUI = ui;
}

}  // namespace tw

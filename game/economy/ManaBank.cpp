// Mana banks: the cap they add, their gathering and their panel text.
#include "game/economy/ManaBank.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Numbers.h"
#include "game/economy/ResourceManager.h"
#include "game/enemies/SpawnManager.h"
#include "game/presentation/SimpleUI.h"

namespace tw {

void ManaBank::Reflect(FieldVisitor& v) {
  Field(v, "gatherRatePerSec", gatherRatePerSec);
  Field(v, "maxManaIncrease", maxManaIncrease);
  Field(v, "UIObject", UIObject);
  Field(v, "goldBackOnDemolish", goldBackOnDemolish);
}

void ManaBank::Start() {
  ResourceManager* r = ResourceManager::instance.Get();
  if (!r) return;
  // The bonus is folded into the bank's own figure before the cap is raised, so Demolish later
  // takes back exactly what was added.
  maxManaIncrease += r->manaBankBonusMana;
  r->UpdateManaGatherRate(gatherRatePerSec);
  r->AddMaxMana(maxManaIncrease);
  r->manaBanks.push_back(this);
}

// The timer counts down only in combat. A timer that has run out gathers once and is set to 1, so
// between waves it then stands still.
void ManaBank::Update() {
  if (timer <= 0) {
    Gather();
    timer = 1;
  } else if (SpawnManager::instance && SpawnManager::instance->combat) {
    timer -= Time::deltaTime;
  }
}

void ManaBank::Gather() {
  if (ResourceManager* r = ResourceManager::instance.Get()) r->AddMana(gatherRatePerSec);
}

// The cap and the bank's own share rise together; if they differed, demolishing would leave the
// cap wrong.
void ManaBank::UpgradeMaxMana(int addition) {
  if (ResourceManager* r = ResourceManager::instance.Get()) r->AddMaxMana(addition);
  maxManaIncrease += addition;
}

// Reverses Start with negated amounts, including later upgrades, and takes the bank off the
// manager's list.
void ManaBank::Demolish() {
  ResourceManager* r = ResourceManager::instance.Get();
  if (!r) return;
  r->UpdateManaGatherRate(-gatherRatePerSec);
  r->AddMaxMana(-maxManaIncrease);
  auto& banks = r->manaBanks;
  banks.erase(std::remove(banks.begin(), banks.end(), Ref<Component>(this)), banks.end());
}

void ManaBank::SpawnUI() {
  if (!UIObject) return;
  GameObject* panel = Instantiate(UIObject.Get(), transform()->position(), glm::quat(1, 0, 0, 0));
  SimpleUI* ui = panel ? panel->GetComponent<SimpleUI>() : nullptr;
  if (!ui) return;
  ui->SetDemolishable(gameObject(), goldBackOnDemolish);
  // With 0.01 and a share of 125 the product is 12.5, cut to 12, which gives 1.2 and, with the
  // flat mana, 2.2. The text is written once, when the panel opens.
  const float percent = ResourceManager::instance ? ResourceManager::instance->manaMaxRegenPercent : 0.0f;
  // The bank's share of the percentage regeneration, to one decimal, plus its flat mana.
  const float r = std::floor(percent * 10.0f * static_cast<float>(maxManaIncrease)) / 10.0f + 1.0f;
  ui->SetDiscriptionText("该银行目前存储 " + std::to_string(maxManaIncrease) + " 法力。 它正在生成 " + FloatText(r) +
                         " 巫术/秒和聪明的投资来获得法力。");
}

}  // namespace tw

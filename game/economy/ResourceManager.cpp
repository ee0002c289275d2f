// Gold and mana: start values from the unlocks, regeneration ticks, labels and bars.
#include "game/economy/ResourceManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Numbers.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/economy/ManaBank.h"
#include "game/enemies/MonsterManager.h"
#include "game/enemies/SpawnManager.h"

namespace tw {

namespace {
// Holds gold and mana and pushes changes to the labels and bars. Start derives the opening values
// from saved unlocks; after that the methods that add or spend change a field and call
// UpdateResourceText, which redraws the texts and the mana fill. AddMana clamps to the cap and
// lifts manaLoss, the trailing value that Update lets sink back to mana after spending. Spend and
// SpendMana subtract without checking, so callers ask CheckMoney or CheckMana first.
int SumKeys(const char* prefix, int count) {
  int sum = 0;
  for (int i = 1; i <= count; ++i) sum += Prefs::GetInt(std::string(prefix) + std::to_string(i), 0);
  return sum;
}

void Show(const Ref<Label>& label, const std::string& text) {
  if (label) label->text = text;
}

// A bar of n mana is n / u wide and 0.25 high in its frame's units.
void SetBar(const Ref<Image>& bar, float width) {
  if (bar) bar->SetSize({width, 0.25f});
}
}  // namespace

void ResourceManager::Reflect(FieldVisitor& v) {
  Field(v, "gold", gold);
  Field(v, "mana", mana);
  Field(v, "maxMana", maxMana);
  Field(v, "manaGatherRate", manaGatherRate);
  Field(v, "manaMaxRegenPercent", manaMaxRegenPercent);
  Field(v, "manaHUDObject", manaHUDObject);
  Field(v, "goldText", goldText);
  Field(v, "manaText", manaText);
  Field(v, "manaHUDText", manaHUDText);
  Field(v, "manaBar", manaBar);
  Field(v, "manaLossBar", manaLossBar);
  Field(v, "maskBar", maskBar);
}

void ResourceManager::Awake() { instance = this; }

void ResourceManager::OnDestroy() {
  // Clears the slot only if it still points here, so an old manager's end does not wipe out a
  // newer one.
  if (instance == this) instance = nullptr;
}

void ResourceManager::Start() {
  // Two StartGold keys holding 1 give 2 * 100 + 900 = 1100 gold. Missing keys count as 0, and any
  // authored gold is overwritten.
  gold = SumKeys("StartGold", 10) * 100 + 900;
  maxMana = SumKeys("MaxMana", 5) * 20 + 100;
  enemyBonusGoldDrop = SumKeys("GoldDrop", 5);
  manaGen = SumKeys("ManaGen", 3);
  // Added, not assigned, so an authored rate and whatever buildings have already reported are
  // kept.
  manaGatherRate += manaGen;
  UpdateResourceText();
  SetManaBar();
}

void ResourceManager::Update() {
  const float u = BarUnit();
  if (manaLoss > static_cast<float>(mana)) {
    // Sinks by u mana a second, which is one bar unit a second: at a cap of 100, where u is 20, a
    // loss of 40 mana drains in two seconds. The lower bound stops a long frame from taking the
    // trail below the fill.
    manaLoss = mathf::Clamp(manaLoss - Time::deltaTime * u, static_cast<float>(mana), manaLoss);
    manaLossBarWidth = manaLoss / u;
    SetBar(manaLossBar, manaLossBarWidth);
  }
  if (manaTimer <= 0) {
    AddMana(manaGen);
    // The share is rounded down: 1.5 % of a cap of 120 is 1.8 and yields 1 mana.
    AddMana(static_cast<int>(std::floor(manaMaxRegenPercent * static_cast<float>(maxMana))));
    manaTimer = 1;
  } else if (manaGen >= 1 && SpawnManager::instance && SpawnManager::instance->combat) {
    manaTimer -= Time::deltaTime;
  }
}

float ResourceManager::BarUnit() const { return maxMana < 500 ? 20.0f : 100.0f; }

void ResourceManager::AddMoney(int addedGold) {
  gold += addedGold;
  UpdateResourceText();
}

void ResourceManager::Spend(int goldCost) {
  gold -= goldCost;
  UpdateResourceText();
}

bool ResourceManager::CheckMoney(int goldCost) const { return gold >= goldCost; }

bool ResourceManager::CheckMana(int manaCost) const { return mana >= manaCost; }

void ResourceManager::SpendMana(int manaCost) {
  mana -= manaCost;
  UpdateResourceText();
}

void ResourceManager::AddMana(int addedMana) {
  // At 95 of 100 mana, adding 10 gives 100. The inner max keeps the upper bound from falling below
  // 0, since std::clamp is undefined when its bounds are reversed.
  mana = std::clamp(mana + addedMana, 0, std::max(maxMana, 0));
  if (manaLoss < static_cast<float>(mana)) manaLoss = static_cast<float>(mana);
  UpdateResourceText();
}

void ResourceManager::AddManaPercentMax(float percent) {
  AddMana(static_cast<int>(std::floor(static_cast<float>(maxMana) * percent)));
}

void ResourceManager::AddMaxMana(int amount) {
  maxMana += amount;
  const float u = BarUnit();
  maskBarWidth = static_cast<float>(maxMana) / u;
  // Width times scale stays 200 whatever the cap, so the frame keeps its overall size: a cap of
  // 100 gives width 5 and scale 40, a cap of 200 gives 10 and 20. A cap of 0 would divide by zero,
  // hence the test.
  maskBarScaleX = maxMana != 0 ? u * 200.0f / static_cast<float>(maxMana) : 0.0f;
  ShowMask();
  UpdateResourceText();
}

void ResourceManager::ShowMask() {
  if (!maskBar) return;
  maskBar->transform()->SetLocalScale({maskBarScaleX, 50.0f, 10.0f});
  SetBar(maskBar, maskBarWidth);
}

void ResourceManager::UpdateManaGatherRate(int addedGatherRate) {
  manaGatherRate += addedGatherRate;
  UpdateResourceText();
}

void ResourceManager::AddPercentManaGathering(float percent) {
  manaMaxRegenPercent += percent;
  UpdateResourceText();
}

void ResourceManager::UpgradeManaBankMaxMana(int addition) {
  // Kept as a running sum, apart from the banks standing now, which the loop below raises by this
  // addition alone.
  manaBankBonusMana += addition;
  // Each bank raises the cap itself, in the order they were built.
  for (const Ref<Component>& c : manaBanks)
    if (auto* bank = dynamic_cast<ManaBank*>(c.Get())) bank->UpgradeMaxMana(addition);
}

void ResourceManager::UpdateResourceText() {
  goldString = "金币: " + std::to_string(gold);
  // The flat rate plus the rounded-down share of the cap: a rate of 3 with 1 % of 250 shows +5.
  const int shownRate = manaGatherRate + static_cast<int>(std::floor(manaMaxRegenPercent * static_cast<float>(maxMana)));
  manaString = "法力: " + std::to_string(mana) + "/" + std::to_string(maxMana) + " (+" + std::to_string(shownRate) +
               "/s)";
  manaBarWidth = static_cast<float>(mana) / BarUnit();
  Show(goldText, goldString);
  Show(manaText, manaString);
  SetBar(manaBar, manaBarWidth);
}

void ResourceManager::SetManaBar() {
  const float u = BarUnit();
  maskBarScaleX = maxMana != 0 ? u * 200.0f / static_cast<float>(maxMana) : 0.0f;
  maskBarWidth = manaLossBarWidth = static_cast<float>(maxMana) / u;
  ShowMask();
  SetBar(manaLossBar, manaLossBarWidth);
  UpdateResourceText();
}

void ResourceManager::UpdateManaHUD() {
  std::string text;
  if (manaMaxRegenPercent > 0)
    text += "+" + std::to_string(static_cast<int>(std::floor(manaMaxRegenPercent * 101.0f))) + "%/s\n";
  const float perKill = MonsterManager::Current().manaDropOnDeath;
  if (perKill > 0) text += std::to_string(static_cast<int>(std::floor(perKill * 101.0f))) + "%/kill";
  // With no bonus to report the text is empty and the HUD object is left as it was; nothing here
  // hides it again.
  if (text.size() >= 2) {
    if (manaHUDObject) manaHUDObject->SetActive(true);
    manaHUDString = text;
    Show(manaHUDText, manaHUDString);
  }
}

}  // namespace tw

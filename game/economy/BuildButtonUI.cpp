// The build-menu entry: its choice, its price label and its list of bonuses.
#include "game/economy/BuildButtonUI.h"

#include <cmath>

#include "engine/math/Numbers.h"
#include "engine/ui/Label.h"
#include "game/economy/BuildingManager.h"
#include "game/towers/TowerFlyweight.h"
#include "game/towers/TowerManager.h"

namespace tw {

// The five authored fields go through here; the counters and the stored texts are left out, since
// Start and the refresh calls rebuild them.
void BuildButtonUI::Reflect(FieldVisitor& v) {
  Field(v, "tower", tower);
  Field(v, "towerFlyweight", towerFlyweight);
  Field(v, "priceTag", priceTag);
  Field(v, "modifiersText", modifiersText);
  Field(v, "myTowerType", myTowerType);
}

bool BuildButtonUI::Invoke(std::string_view method, const std::string&) {
  if (method == "Build") Build();
  else if (method == "UpdatePriceText") UpdatePriceText();
  else return false;
  return true;
}

// The first texts go straight through the Write pair, because the Update pair would raise the
// refresh counters.
void BuildButtonUI::Start() {
  // A kind's record that the scene left without its button gets this entry, so that its
  // price label follows the towers built.
  if (TowerFlyweight* f = towerFlyweight.Get(); f && !f->myBuildButton) f->myBuildButton = this;
  WritePriceText();
  WriteModifiersText();
}

// Copies the choice and its price into the building manager and turns build mode on, which starts
// the spot sampling in its fixed step. The price is a snapshot: if currentPrice changes
// afterwards, buildingCost stays as it was until an entry is chosen again.
void BuildButtonUI::Build() {
  BuildingManager* b = BuildingManager::instance.Get();
  if (!b) return;
  b->thingToBuild = tower;
  b->buildMode = true;
  if (const TowerFlyweight* f = towerFlyweight.Get()) {
    b->buildingCost = f->currentPrice;
    b->priceIncrease = f->priceIncrease;
  }
  b->tType = myTowerType;
}

void BuildButtonUI::UpdatePriceText() {
  ++priceTextUpdates;
  WritePriceText();
}

void BuildButtonUI::UpdateModifiersText() {
  ++modifiersTextUpdates;
  WriteModifiersText();
}

void BuildButtonUI::WritePriceText() {
  // An entry without a kind's record shows a price of 0. The string is refreshed even when there
  // is no label to show it.
  const int price = towerFlyweight ? towerFlyweight->currentPrice : 0;
  priceString = std::to_string(price) + "金币";
  if (Label* l = priceTag.Get()) l->text = priceString;
}

void BuildButtonUI::WriteModifiersText() {
  if (!modifiersText) return;
  modifiersString = ModifiersText();
  modifiersText->text = modifiersString;
}

// Builds one line per bonus, each starting with a line break, so a kind without bonuses gives an
// empty string. The values are read from the tower manager on each call; without a manager the
// result is empty too.
std::string BuildButtonUI::ModifiersText() const {
  const TowerManager* m = TowerManager::instance.Get();
  if (!m) return "";
  const TowerType t = myTowerType;
  const auto n = [](long v) { return std::to_string(v); };
  // Turns a fraction into a whole percentage by cutting off the rest: 0.125 becomes 12.5 and is
  // shown as 12.
  const auto trunc100 = [](float v) { return std::to_string(TruncToInt(v * 100.0f)); };
  std::string s;
  // Base damage is the one bonus listed when negative. The minus sign then comes from the number
  // itself, so the second branch adds no sign.
  const int base = m->GetBonusBaseDamage(t);
  if (base > 0) s += "\n+" + n(base) + " 基础伤害";
  if (base < 0) s += "\n" + n(base) + " 基础伤害";
  if (const int h = m->GetBonusHealthDamage(t); h > 0) s += "\n+" + n(h) + " 生命值伤害";
  if (const int a = m->GetBonusArmorDamage(t); a > 0) s += "\n+" + n(a) + " 护甲伤害";
  if (const int sh = m->GetBonusShieldDamage(t); sh > 0) s += "\n+" + n(sh) + " 护盾伤害";
  const float crit = m->GetCritChance(t);
  const float perLevel = m->GetCritChanceLevelMultiplier(t);
  // One line joins the flat chance and the part per level. With 0.25 and 2 it reads "+(25 +
  // 2xLvl)%"; a part above 0 and up to 1 shows the level word without a factor.
  if (crit + perLevel > 0) {
    s += "\n+(" + trunc100(crit);
    if (perLevel > 1) s += " + " + n(TruncToInt(perLevel)) + "xLvl";
    else if (perLevel > 0) s += " + 等级";
    s += ")% 暴击";
  }
  if (const float stun = m->GetStunChance(t); stun > 0)
    s += "\n+" + n(static_cast<long>(std::floor(stun * 101.0f))) + "% 冻结机率";
  // Range is printed as a plain amount, not scaled to a percentage.
  if (const float range = m->GetBonusRange(t); range > 0) s += "\n+" + FloatText(range) + " 范围";
  if (const float blast = m->GetBonusBlast(t); blast > 0) s += "\n+" + trunc100(blast) + "% 爆炸半径";
  if (const float slow = m->GetBonusSlow(t); slow > 0) s += "\n+" + trunc100(slow) + "% 减缓";
  if (const float bleed = m->GetBonusBleed(t); bleed > 0) s += "\n+" + trunc100(bleed) + "% 受伤";
  if (const float burn = m->GetBonusBurn(t); burn > 0) s += "\n+" + trunc100(burn) + "% 燃烧";
  if (const float poison = m->GetBonusPoison(t); poison > 0) s += "\n+" + trunc100(poison) + "% 毒气";
  return s;
}

}  // namespace tw

// One tower kind's shared record: the price ladder and the bonus add operations, each
// of which refreshes the kind's towers at once.
#include "game/towers/TowerFlyweight.h"

#include "game/economy/BuildButtonUI.h"
#include "game/economy/ResourceManager.h"
#include "game/presentation/DamageTracker.h"
#include "game/towers/Tower.h"

namespace tw {

// Keeps one kind's prices and bonuses in step with its standing towers. Adding or removing a tower
// changes the set, and both prices are then worked out again from its size; a removal also pays a
// refund and books it as a negative cost. Each bonus operation changes one field and then has the
// standing towers run SetStats, so their figures do not wait for a later frame. The tower set is
// not among the reflected fields; it fills at run time through AddNewTower.
void TowerFlyweight::Reflect(FieldVisitor& v) {
  Field(v, "myBuildButton", myBuildButton);
  Field(v, "basePrice", basePrice);
  Field(v, "priceIncrease", priceIncrease);
  Field(v, "currentPrice", currentPrice);
  Field(v, "sellPrice", sellPrice);
  Field(v, "bonusRange", bonusRange);
  Field(v, "bonusBaseDamage", bonusBaseDamage);
  Field(v, "bonusHealthDamage", bonusHealthDamage);
  Field(v, "bonusArmorDamage", bonusArmorDamage);
  Field(v, "bonusShieldDamage", bonusShieldDamage);
  Field(v, "bonusSlow", bonusSlow);
  Field(v, "bonusBleed", bonusBleed);
  Field(v, "bonusBurn", bonusBurn);
  Field(v, "bonusPoison", bonusPoison);
  Field(v, "bonusBlast", bonusBlast);
  Field(v, "critChance", critChance);
  Field(v, "critChanceLevelMultiplier", critChanceLevelMultiplier);
  Field(v, "stunChance", stunChance);
  Field(v, "manaConsumptionAddition", manaConsumptionAddition);
  Field(v, "towerTypeForDamageTracker", towerTypeForDamageTracker);
}

// Both prices come from the count alone, so repeated calls cannot make them drift. With base 100,
// increase 20 and three towers, the next one costs 160 and the latest one cost 140.
void TowerFlyweight::UpdatePrices() {
  const int n = TowerCount();
  currentPrice = basePrice + n * priceIncrease;
  sellPrice = basePrice + priceIncrease * (n - 1);
  if (BuildButtonUI* b = myBuildButton.Get()) b->UpdatePriceText();
}

void TowerFlyweight::AddNewTower(Tower* newTower) {
  towers.Add(Ref<Tower>(newTower));
  UpdatePrices();
}

void TowerFlyweight::RemoveTower(Tower* tower) {
  // A tower that is not standing in the kind (demolished twice, or before its first
  // frame) must not be refunded a price it never counted for.
  if (!towers.Remove(Ref<Tower>(tower))) return;
  UpdatePrices();
  // The tower has already left the set, so the count gives the latest purchase's step: three
  // towers before, base 100, increase 20, refund 100 + 20 * 2 = 140. The sellPrice field no longer
  // fits here, as UpdatePrices has just lowered it to 120.
  const int refund = basePrice + priceIncrease * TowerCount();
  if (ResourceManager* r = ResourceManager::instance.Get()) r->AddMoney(refund);
  if (DamageTracker* d = DamageTracker::instance.Get()) d->AddCost(towerTypeForDamageTracker, -refund);
}

void TowerFlyweight::UpdateTowerStats() {
  // A snapshot: a refresh may not add or remove towers, but a destroyed one must be skipped.
  for (const Ref<Tower>& t : towers.Snapshot())
    if (Tower* tower = t.Get()) tower->SetStats();
  if (BuildButtonUI* b = myBuildButton.Get()) b->UpdateModifiersText();
}

// The comma operator finishes the addition before the refresh starts, so SetStats already sees the
// new bonus. Bonuses accumulate; a negative amount takes one back.
void TowerFlyweight::AddBonusRange(float bonus) { bonusRange += bonus, UpdateTowerStats(); }
void TowerFlyweight::AddBonusBaseDamage(int bonus) { bonusBaseDamage += bonus, UpdateTowerStats(); }
void TowerFlyweight::AddBonusHealthDamage(int bonus) { bonusHealthDamage += bonus, UpdateTowerStats(); }
void TowerFlyweight::AddBonusArmorDamage(int bonus) { bonusArmorDamage += bonus, UpdateTowerStats(); }
void TowerFlyweight::AddBonusShieldDamage(int bonus) { bonusShieldDamage += bonus, UpdateTowerStats(); }
void TowerFlyweight::AddBonusSlow(float bonus) { bonusSlow += bonus, UpdateTowerStats(); }
void TowerFlyweight::AddBonusBleed(float bonus) { bonusBleed += bonus, UpdateTowerStats(); }
void TowerFlyweight::AddBonusBurn(float bonus) { bonusBurn += bonus, UpdateTowerStats(); }
void TowerFlyweight::AddBonusPoison(float bonus) { bonusPoison += bonus, UpdateTowerStats(); }
void TowerFlyweight::AddBonusBlast(float bonus) { bonusBlast += bonus, UpdateTowerStats(); }
void TowerFlyweight::AddCritChance(float bonus) { critChance += bonus, UpdateTowerStats(); }
void TowerFlyweight::AddCritChanceLevelMultiplier(float bonus) {
  critChanceLevelMultiplier += bonus, UpdateTowerStats();
}
void TowerFlyweight::AddStunChance(float bonus) { stunChance += bonus, UpdateTowerStats(); }
void TowerFlyweight::AddManaAddition(float bonus) { manaConsumptionAddition += bonus, UpdateTowerStats(); }

}  // namespace tw

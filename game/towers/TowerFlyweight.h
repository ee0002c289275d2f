// TowerFlyweight: the record one tower kind shares: its bonuses (added to every tower of
// the kind), the kind's standing towers and its price ladder. The `global` record holds
// the bonuses of all kinds and never holds towers.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/InsertionSet.h"
#include "game/towers/TowerType.h"

namespace tw {

class Tower;
class BuildButtonUI;

class TowerFlyweight final : public Component {
  TW_COMPONENT(TowerFlyweight)

 public:
  // The standing towers of the kind; the tower count is its size.
  InsertionSet<Ref<Tower>> towers;
  // May be empty for records that never hold towers (`global`).
  Ref<BuildButtonUI> myBuildButton;
  int basePrice = 0;
  int priceIncrease = 0;
  int currentPrice = 0;
  int sellPrice = 0;
  float bonusRange = 0;
  int bonusBaseDamage = 0;
  int bonusHealthDamage = 0;
  int bonusArmorDamage = 0;
  int bonusShieldDamage = 0;
  float bonusSlow = 0;
  float bonusBleed = 0;
  float bonusBurn = 0;
  float bonusPoison = 0;
  float bonusBlast = 0;
  float critChance = 0;
  // Percentage points of critical chance per tower level.
  float critChanceLevelMultiplier = 0;
  float stunChance = 0;
  float manaConsumptionAddition = 0;
  TowerType towerTypeForDamageTracker = TowerType::Crossbow;

  int TowerCount() const { return static_cast<int>(towers.Count()); }

  void AddNewTower(Tower* newTower);
  // Pays the refund of the most recently added tower's price.
  void RemoveTower(Tower* tower);
  // Refreshes the kind's standing towers, then the build button's modifiers.
  void UpdateTowerStats();

  void AddBonusRange(float bonus);
  void AddBonusBaseDamage(int bonus);
  void AddBonusHealthDamage(int bonus);
  void AddBonusArmorDamage(int bonus);
  void AddBonusShieldDamage(int bonus);
  void AddBonusSlow(float bonus);
  void AddBonusBleed(float bonus);
  void AddBonusBurn(float bonus);
  void AddBonusPoison(float bonus);
  void AddBonusBlast(float bonus);
  void AddCritChance(float bonus);
  void AddCritChanceLevelMultiplier(float bonus);
  void AddStunChance(float bonus);
  void AddManaAddition(float bonus);

  void Reflect(FieldVisitor& v) override;

 private:
  void UpdatePrices();
};

}  // namespace tw

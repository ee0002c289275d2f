// The run's damage, cost and income totals.
#include "game/presentation/DamageTracker.h"

namespace tw {

// Adds up the run's damage, spending and income in arrays indexed by the enum's integer value.
// Each adder ignores an index outside its array, and displaying the totals activates the table
// object and counts the showing.
void DamageTracker::Reflect(FieldVisitor& v) { Field(v, "uiObject", uiObject); }

void DamageTracker::Awake() { instance = this; }

void DamageTracker::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void DamageTracker::AddDamage(TowerType type, int healthDmg, int armorDmg, int shieldDmg) {
  const int i = static_cast<int>(type);
  if (i < 0 || i >= kTowerTypeCount) return;
  // Dividing by a float keeps small hits: 250 health damage adds 0.25, where integer division
  // would add 0.
  towerDamage[i] += glm::vec3(healthDmg / 1000.0f, armorDmg / 1000.0f, shieldDmg / 1000.0f);
}

void DamageTracker::AddCost(TowerType type, int cost) {
  const int i = static_cast<int>(type);
  if (i >= 0 && i < kTowerTypeCount) towerCost[i] += cost;
}

void DamageTracker::AddIncome(IncomeType type, int gold) {
  const int i = static_cast<int>(type);
  if (i >= 0 && i < static_cast<int>(income.size())) income[i] += gold;
}

void DamageTracker::DisplayDamageTotals() {
  ++timesDisplayed;
  if (uiObject) uiObject->SetActive(true);
}

}  // namespace tw

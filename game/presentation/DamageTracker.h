// DamageTracker: the run's statistics: damage per tower kind and layer, gold spent per
// kind and gold earned per income source, shown as a table on pause and at the end.
#pragma once
#include <array>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "game/presentation/IncomeType.h"
#include "game/towers/TowerType.h"

namespace tw {

class DamageTracker final : public Component {
  TW_COMPONENT(DamageTracker)

 public:
  static inline Ref<DamageTracker> instance;

  Ref<GameObject> uiObject;
  // Damage to health, armor and shield per kind, in thousands.
  std::array<glm::vec3, kTowerTypeCount> towerDamage{};
  std::array<int, kTowerTypeCount> towerCost{};
  std::array<int, 4> income{};
  // How often the table was shown (defeat, victory, the pause menu).
  int timesDisplayed = 0;

  void AddDamage(TowerType type, int healthDmg, int armorDmg, int shieldDmg);
  void AddCost(TowerType type, int cost);
  void AddIncome(IncomeType type, int gold);
  void DisplayDamageTotals();

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace tw

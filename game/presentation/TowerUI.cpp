// The tower panel's copy of its tower's figures.
#include "game/presentation/TowerUI.h"

#include "game/towers/Tower.h"

namespace tw {

// Copies a tower's figures into the panel as a snapshot that changes only on the next call; a null
// tower clears the link but leaves the previous figures.
void TowerUI::SetStats(Tower* tower) {
  myTower = tower;
  if (!tower) return;
  level = tower->level;
  baseDamage = tower->damage;
  healthDamage = tower->healthDamage;
  armorDamage = tower->armorDamage;
  shieldDamage = tower->shieldDamage;
  healthXP = tower->healthXP;
  armorXP = tower->armorXP;
  shieldXP = tower->shieldXP;
  usesMana = tower->consumesMana;
  manaUseMultiplier = tower->finalManaConsumption;
  // The cast drops any fraction.
  rpm = static_cast<int>(tower->rpm);
}

}  // namespace tw

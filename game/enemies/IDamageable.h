// The one damage operation every hit goes through.
#pragma once
#include "game/towers/TowerType.h"

namespace tw {

class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual void TakeDamage(TowerType whoHitMe, int baseDmg, int healthDmg, int armorDmg, int shieldDmg,
                          float slowPercentage, float bleedPercentage, float burnPercentage, float poisonPercentage,
                          float critChance, float stunChance) = 0;
};

}  // namespace tw

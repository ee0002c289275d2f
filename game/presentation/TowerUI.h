// TowerUI: the panel of one tower. This is the part a tower calls when it is tapped (the
// copy of the tower's figures); texts, buttons and the range ring come with the panel work.
#pragma once
#include "engine/core/Component.h"

namespace tw {

class Tower;

class TowerUI final : public Component {
  TW_COMPONENT(TowerUI)

 public:
  Ref<Tower> myTower;
  int level = 0;
  int baseDamage = 0;
  int healthDamage = 0, armorDamage = 0, shieldDamage = 0;
  float healthXP = 0, armorXP = 0, shieldXP = 0;
  bool usesMana = false;
  float manaUseMultiplier = 0;
  int rpm = 0;

  void SetStats(Tower* tower);
};

}  // namespace tw
